#pragma once
// Turns the user-interface part of a skin (everything outside its MODEL
// section) into layout cells, widgets, windows, tooltips and menus. The
// handler is the target of the element handlers that the element table
// registers on the skin parser; it embeds the model section factory that
// reads the MODEL part of the same document, and hands everything it
// creates over to the skin data (ISkinUI).
//
// While a document is read the handler keeps the building position in
// stacks (never in recursion: a document may nest deeply): the parent cell,
// table, widget record, font, text colour, 3D object, menu item and open
// list of the element being read. Bindings to model objects are never made
// while parsing: elements queue connect commands in the model factory,
// which runs them when the model links (BuildWidgets).

#include <cstdint>
#include <memory>
#include <vector>

#include "Vexlo/AppEngine/ISkinUI.h"
#include "Vexlo/AppEngine/SkinModelFactory.h"
#include "Vexlo/AppEngine/SkinUIPublishing.h"
#include "Vexlo/Containers/NamedAttributes.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Geometry.h"
#include "Vexlo/Core/IMessageLog.h"
#include "Vexlo/DataModel/CaptureValueWrapperInstances.h"
#include "Vexlo/Graphics/FontManager.h"

namespace Vexlo::Graphics {
class CFont;
class CGraphicResourcesManager;
class CTextDrawer;
class IFontDescription;
class ISharedBitmap;
class ISharedImage;
}  // namespace Vexlo::Graphics
namespace Vexlo::GUI {
class CCursor;
class CGenericWindow;
class CLightWidgetAdapter;
class CLightWidgetLayoutCell;
class CWidgetLayoutCell;
class ICreatableWidget;
class IWidgetBase;
class IWindow;
namespace OpenGL {
class C3DObjectBase;
}  // namespace OpenGL
namespace Widgets {
class CTextEditBoxBase;
class CTooltipBase;
}  // namespace Widgets
}  // namespace Vexlo::GUI
namespace Vexlo::Layout {
class CLayoutOptions;
class CTableLayoutCell;
class IGroupLayoutCell;
class ILayoutCell;
class ILayoutOptions;
}  // namespace Vexlo::Layout
namespace Vexlo::DataModel::GUIWidgets {
class CPushableImageWidgetGraphics;
class CPushableWidgetState;
}  // namespace Vexlo::DataModel::GUIWidgets

namespace Vexlo::AppEngine {

class CCustomWidgetParser;
class CPopupMenuWidget;
class CSkinParser;
class CSkinUICollectionItemFactory;
class CSkinUIElementTable;

// The parents that a widget element gives the widgets inside it; the
// innermost one set is the parent.
struct CWidgetRecord {
  GUI::IWindow* window = nullptr;
  GUI::IWidget* widget = nullptr;
  GUI::ILightWidget* lightWidget = nullptr;
  bool IsEmpty() const { return !window && !widget && !lightWidget; }
};

// How a published sub-object is described: its value texts are a
// ";"-separated list naming the values from the minimum up, kNumberTexts
// (format "%.0f"), or none (the description's own "%.2f").
struct CPublishedInfo {
  static constexpr const char* kNumberTexts = "\x01number";
  // The description's name; null: the published name itself.
  const char* displayName = nullptr;
  double minimum = 0.0;
  double maximum = 1.0;
  // 0 boolean, 1 integer, 2 real.
  unsigned type = 2;
  const char* valueTexts = nullptr;
  // The default is the property's value when published, or 0.
  bool zeroDefault = false;
};

class CSkinUIElementsHandler : public ISkinWidgetOpenList {
 public:
  using Attributes = Containers::IConstNamedAttributes;
  // Cells and widgets inside each other: layout, drawing and destruction
  // recurse over the tree, so deeper elements are refused (with one error
  // per load) and left out of it.
  static constexpr std::size_t kMaxNesting = 256;
  using PostOpenCommand = Core::TIReturnCommand<bool>;
  // Built by the menu elements; the handler only keeps their stack.
  class CMenuItemConnect;

  // A building position: where a later build (a collection item, a
  // sub-skin) continues.
  class CHandlerState {
   public:
    // No roots; the default shared font at weight 400 without underline;
    // black; light mode on.
    CHandlerState();
    CHandlerState(const CHandlerState& other);
    // The font is copied by description.
    CHandlerState& operator=(const CHandlerState& other);

    Layout::IGroupLayoutCell* rootCell = nullptr;
    Layout::ILayoutCell* rootCellInsertionPoint = nullptr;
    Layout::CTableLayoutCell* rootTable = nullptr;
    Layout::ILayoutCell* rootTableInsertionPoint = nullptr;
    CWidgetRecord rootWidgetRecord;
    CWidgetRecord lastWidgetRecord;
    GUI::OpenGL::C3DObjectBase* root3DObject = nullptr;
    // Null: the handler's own list.
    ISkinWidgetOpenList* rootOpenList = nullptr;
    Graphics::CSharedFont font;
    uint32_t textColor = 0;
    bool lightMode = true;
  };

  // None is owned. The owner skin UI (collection items only) receives the
  // objects this handler creates in its model. Nothing is registered on
  // the parser yet: the owner registers the handlers of the pass it runs.
  CSkinUIElementsHandler(Core::IMessageLog* log, CSkinParser& parser, ISkinUI& skinUI,
                         Graphics::CGraphicResourcesManager& resources, ISkinUI* ownerSkinUI);
  ~CSkinUIElementsHandler() override;
  CSkinUIElementsHandler(const CSkinUIElementsHandler&) = delete;
  CSkinUIElementsHandler& operator=(const CSkinUIElementsHandler&) = delete;

  // The element tables (SkinUIElementTable.cpp). The table is not owned;
  // the built-in one unless a test gives another.
  void RegisterElementHandlers();
  void RegisterPreParseHandlers();
  void SetElementTable(const CSkinUIElementTable& table) { m_table = &table; }
  const CSkinUIElementTable& GetElementTable() const { return *m_table; }
  // Taken over; registered after the built-in elements, in this order.
  void AddCustomWidgetParser(CCustomWidgetParser* parser);

  // Drops every pending open and post-open command and empties the stacks;
  // clears the model factory.
  void Reset();

  // ISkinWidgetOpenList: the open commands that run at the end of the build.
  void AddOpenCommand(const void* key, Core::ICommand* command) override;
  void RemoveOpenCommand(const void* key) override;
  bool IsOpen() override { return true; }

  // Text style: a copy of the current font with the element's font
  // attributes, and its "text_color". Each push goes with one parent cell
  // (or none), which PopTextStyle pops too. fromDefault starts from the
  // default font instead of the current one (windows).
  void PushTextStyle(const Attributes& attributes, bool fromDefault);
  void PopTextStyle();
  // Only the font and the colour (the end of a table row).
  void PopFontAndColor();
  Graphics::CSharedFont& GetCurrentFont();
  uint32_t GetCurrentTextColor() const;

  // Layout cells (SkinUIElementsHandlerAttach.cpp).
  // COLUMN, ROW, CELL and LAYER_STACK: type 0 row, 1 column, 2 layer stack.
  bool CreateGroupCell(const Attributes& attributes, int layoutType);
  // Attaches the cell (null: none) to the current parent cell, reads its
  // placement and pushes it as the current parent cell. A cell without a
  // parent becomes a top-level cell kept by the skin data.
  bool AddLayoutCell(Layout::ILayoutCell* cell, const Attributes& attributes);
  // The widgets' own cells, attached with AddLayoutCell; null when the
  // cell's attributes or its attachment failed (it stays attached).
  GUI::CWidgetLayoutCell* CreateWidgetLayoutCell(GUI::IWidget& widget, const Attributes& attributes,
                                                 const Core::C2DSize& initialSize, bool freeWidth, bool freeHeight,
                                                 bool sizeApplied);
  GUI::CLightWidgetLayoutCell* CreateLightWidgetLayoutCell(GUI::ILightWidget& widget,
                                                                        const Attributes& attributes,
                                                                        const Core::C2DSize& initialSize,
                                                                        bool freeWidth, bool freeHeight,
                                                                        bool sizeApplied);
  // The top of the parent cell stack, else the state's root cell (may be
  // null); an entry of the stack may itself be null.
  Layout::IGroupLayoutCell* GetCurrentParentCell() const;
  void PushTable(Layout::CTableLayoutCell* table) { m_tables.push_back(table); }
  void PopTable();
  // The top of the table stack, else the state's root table.
  Layout::CTableLayoutCell* GetCurrentTable() const;
  bool IsTableStackEmpty() const { return m_tables.empty(); }

  // Widgets (SkinUIElementsHandlerAttach.cpp). The light widget goes into
  // the current light widget, or into an adapter of its own (no light
  // parent, light mode off, "system_widget"="true"); owned 1 hands it
  // over.
  bool AddWidget(GUI::ILightWidget* widget, const Attributes& attributes, bool mouseSensitiveDefault,
                 const Core::C2DSize& initialSize, bool freeWidth, bool freeHeight, bool sizeApplied, bool owned);
  bool AddNativeWidget(GUI::ICreatableWidget& widget, const Attributes& attributes, const Core::C2DSize& initialSize,
                       bool freeWidth, bool freeHeight, bool sizeApplied);
  bool AddAdaptedWidget(GUI::CLightWidgetAdapter& adapter, const Attributes& attributes,
                        const Core::C2DSize& initialSize, bool freeWidth, bool freeHeight, bool sizeApplied);
  // The top widget record, else the state's root record.
  const CWidgetRecord& GetCurrentWidgetRecord() const;
  void PushWidgetRecord(const CWidgetRecord& record) { m_widgetRecords.push_back(record); }
  // Into the last widget record; the state's last record when the stack is
  // empty.
  void PopWidgetRecord();
  const CWidgetRecord& GetLastWidgetRecord() const { return m_lastWidgetRecord; }
  // A parent cell of the caller's (a collection item's container); popped
  // by PopTextStyle as any other.
  void PushParentCell(Layout::IGroupLayoutCell* cell) { m_parentCells.push_back(cell); }
  // The common end of widget elements (the record, then the text style)
  // and the end of group cells (the text style).
  bool EndWidgetElement();
  bool EndGroupElement();

  // Opening (SkinUIElementsHandlerAttach.cpp). Window-like objects
  // (tooltips, menus, windows) are attached to the innermost parent of the
  // current record; native widgets are created in it. Both wait in the
  // current open list: the window stack's top, else the state's root list,
  // else the handler's own. Nothing is queued in dry-build mode.
  void QueueOpenWindow(GUI::IChildCreate& child, const void* key);
  void QueueOpenWidget(GUI::ICreatableWidget& widget);
  void PushOpenList(ISkinWidgetOpenList* list) { m_openLists.push_back(list); }
  void PopOpenList();
  ISkinWidgetOpenList& GetCurrentOpenList();
  // Run in order once the widgets are built; taken over.
  void AddPostOpenCommand(PostOpenCommand* command);

  // 3D objects and menus: stacks only, their elements fill them.
  void Push3DObject(GUI::OpenGL::C3DObjectBase* object) { m_3DObjects.push_back(object); }
  void Pop3DObject();
  GUI::OpenGL::C3DObjectBase* GetCurrent3DObject() const;
  // Whether the start of each open 3D element pushed its entries: its end
  // pops those and nothing of the elements around it (a nested VIEW_3D or
  // a 3D object that could not be made pushed none). Pop answers false
  // when no element is open.
  void Push3DElementMark(bool pushed) { m_3DElementMarks.push_back(pushed); }
  bool Pop3DElementMark();
  void SetCurrentPopupMenu(CPopupMenuWidget* menu) { m_currentPopupMenu = menu; }
  CPopupMenuWidget* GetCurrentPopupMenu() const { return m_currentPopupMenu; }
  void PushMenuItem(CMenuItemConnect* item) { m_menuItems.push_back(item); }
  void PopMenuItem();
  CMenuItemConnect* GetCurrentMenuItem() const { return m_menuItems.empty() ? nullptr : m_menuItems.back(); }

  // Building positions (SkinUIElementsHandlerState.cpp).
  void CaptureHandlerState(CHandlerState& state);
  void SaveHandlerState(CHandlerState& state);
  void RestoreHandlerState(const CHandlerState& state);
  CHandlerState& GetHandlerState() { return m_state; }
  void SetLayoutOnBuild(bool layout) { m_layoutOnBuild = layout; }
  // The model factory's refresh time; then an owner's refresh priority.
  bool ReadRefreshTimeAttribute(const Attributes& attributes, bool fragment);
  bool IsDryBuild() const { return m_dryBuild; }

  // The build after the parse: the model (which links the widgets), the
  // layouts, the open commands, the post-open commands.
  bool BuildWidgets();

  // Item factories made in this load; kept until the build.
  void AddItemFactory(CSkinUICollectionItemFactory* factory) { m_itemFactories.push_back(factory); }

  // Publishing sub-objects under the element's "id". The published name
  // is id, ".", prefix, suffix (a suffix may start with its dot); the
  // parameter is made only when something requested that name. A null
  // setter publishes a read-only parameter. True when nothing was
  // requested or the model took the parameter.
  template <class Owner>
  bool PublishProperty(const Attributes& attributes, const char* prefix, const char* suffix,
                       const CPublishedInfo& description, Owner& owner,
                       typename TPublishedAccess<Owner>::Getter getter,
                       typename TPublishedAccess<Owner>::Setter setter, Core::IEventProvider* changed) {
    Core::CCharString name;
    if (!IsPublishRequested(attributes, prefix, suffix, name))
      return true;
    return PublishAccess(name.GetString(), description, new TPublishedAccess<Owner>(owner, getter, setter),
                         setter != nullptr, changed);
  }
  bool IsPublishRequested(const Attributes& attributes, const char* prefix, const char* suffix,
                          Core::CCharString& name) const;
  // Takes the access over.
  bool PublishAccess(const char* name, const CPublishedInfo& description, IPublishedAccess* access, bool writable,
                     Core::IEventProvider* changed);
  static void DescribePublished(DataModel::Objects::CParamInfo& info, const char* name,
                                const CPublishedInfo& description, double value);

  // Common attribute groups (SkinUIAttribute*.cpp).
  void ReadFontAttributes(Graphics::IFontDescription& font, const Attributes& attributes);
  void ReadTooltipAttributes(GUI::Widgets::CTooltipBase& tooltip, const Attributes& attributes);
  bool ReadWidgetAttributes(GUI::IWidgetBase& widget, const Attributes& attributes);
  bool ReadLightWidgetAttributes(GUI::ILightWidget& widget, const Attributes& attributes);
  // A new cursor (the caller deletes it) or null.
  GUI::CCursor* ReadCursorAttribute(const Attributes& attributes);
  // Answers whether the image has an alpha channel. Both outputs are new
  // shares (or null) that the caller deletes.
  bool ReadImageAndMasks(const Attributes& attributes, const std::vector<const char*>& nameParts,
                         Graphics::ISharedImage*& image, Graphics::ISharedBitmap*& mouseMask);
  // Graphics with SetStateImage, SetStateAlphaImage and FitSizeToImages: the
  // pushable image graphics and the knob's (instantiated with the reader).
  template <class StateGraphics>
  bool ReadStateImages(const Attributes& attributes, StateGraphics& graphics);
  // The five state images of `name` ("image", "thumb_image") with their masks
  // into graphics with SetStateImage and SetStateAlphaImage (the above, the
  // joystick's thumb); sizes nothing.
  template <class StateGraphics>
  void ReadStateImageSet(const Attributes& attributes, const char* name, StateGraphics& graphics);
  bool ReadGroupCellAttributes(Layout::IGroupLayoutCell& cell, const Attributes& attributes);
  bool ReadCellAttributes(Layout::ILayoutCell& cell, const Attributes& attributes);
  bool ReadCellPlacement(Layout::ILayoutOptions* options, const Attributes& attributes);
  bool PublishPushed(DataModel::GUIWidgets::CPushableWidgetState& state, const Attributes& attributes);
  bool ReadTextAttributes(Graphics::CTextDrawer& drawer, const Attributes& attributes);
  bool ReadEditBoxAttributes(GUI::Widgets::CTextEditBoxBase& box, const Attributes& attributes);
  bool Read3DObjectAttributes(GUI::OpenGL::C3DObjectBase& object, const Attributes& attributes);
  int ReadDrawStyle(const Attributes& attributes, const char* prefix);
  bool ReadWindowStyle(GUI::CGenericWindow& window, const Attributes& attributes);
  // Pushes a window: no cell, its opening, a record with only the window.
  bool AddWindow(GUI::CGenericWindow& window, const Attributes& attributes);
  void MakeWindowContentAttributes(const Attributes& attributes, Containers::CNamedAttributes& content);

  // What the elements share.
  CSkinModelFactory& GetModelFactory() { return m_modelFactory; }
  CSkinParser& GetParser() const { return m_parser; }
  ISkinUI& GetSkinUI() const { return m_skinUI; }
  ISkinUI* GetOwnerSkinUI() const { return m_ownerSkinUI; }
  Core::IMessageLog* GetMessageLog() const { return m_log; }
  Graphics::CGraphicResourcesManager& GetGraphicResources() const { return m_resources; }
  void LogError(const char* text) const { Log(Core::IMessageLog::kError, text); }
  void LogWarning(const char* text) const { Log(Core::IMessageLog::kWarning, text); }
  void LogInformation(const char* text) const { Log(Core::IMessageLog::kInformation, text); }
  void Log(int32_t type, const char* text) const;

 private:
  struct COpenEntry {
    const void* key;
    std::unique_ptr<Core::ICommand> command;
  };

  void ClearOpenCommands();
  void ClearPostOpenCommands();
  // A new shared font with the description.
  static std::unique_ptr<Graphics::CSharedFont> MakeFont(const Graphics::IFontDescription& description);
  void ApplyWidgetSizes(Layout::IGroupLayoutCell& cell, const Core::C2DSize& initialSize, bool freeWidth,
                        bool freeHeight, bool sizeApplied);
  bool FinishWidgetLayoutCell(Layout::IGroupLayoutCell& cell, const Attributes& attributes);
  // A widget's own cell of the class (SkinUIElementsHandlerAttach.cpp).
  template <class Cell, class Widget>
  Cell* CreateOwnLayoutCell(Widget& widget, const Attributes& attributes, const Core::C2DSize& initialSize,
                            bool freeWidth, bool freeHeight, bool sizeApplied);
  bool ReadCommonWidgetAttributes(GUI::IWidgetBase& widget, const Attributes& attributes, bool native);
  // False, with the error once per load, when an element would nest
  // deeper than kMaxNesting.
  bool CheckNesting();

  CSkinParser& m_parser;
  std::vector<Layout::IGroupLayoutCell*> m_parentCells;
  std::vector<Layout::CTableLayoutCell*> m_tables;
  std::vector<GUI::OpenGL::C3DObjectBase*> m_3DObjects;
  std::vector<bool> m_3DElementMarks;
  std::vector<CWidgetRecord> m_widgetRecords;
  std::vector<std::unique_ptr<Graphics::CSharedFont>> m_fonts;
  std::vector<uint32_t> m_textColors;
  CWidgetRecord m_lastWidgetRecord;
  CPopupMenuWidget* m_currentPopupMenu = nullptr;
  std::vector<CMenuItemConnect*> m_menuItems;
  std::vector<ISkinWidgetOpenList*> m_openLists;
  std::vector<COpenEntry> m_openCommands;
  std::vector<CSkinUICollectionItemFactory*> m_itemFactories;
  Core::IMessageLog* m_log;
  Graphics::CGraphicResourcesManager& m_resources;
  std::unique_ptr<Graphics::CFont> m_tooltipBaseFont;
  CSkinModelFactory m_modelFactory;
  ISkinUI& m_skinUI;
  ISkinUI* m_ownerSkinUI;
  bool m_layoutOnBuild = true;
  bool m_dryBuild = false;
  bool m_nestingReported = false;
  CHandlerState m_state;
  std::vector<std::unique_ptr<CCustomWidgetParser>> m_customWidgetParsers;
  std::vector<std::unique_ptr<PostOpenCommand>> m_postOpenCommands;
  std::vector<Layout::ILayoutCell*> m_topLevelCells;
  const CSkinUIElementTable* m_table;
};

}  // namespace Vexlo::AppEngine
