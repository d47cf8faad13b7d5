// The link elements of a MODEL section: a source object drives one or more
// targets, through a response curve or a formula, one way, both ways or by
// differences. Every link element makes its link (none is guarded by the
// required objects); its ends are attached at "Linking objects...".

#include <memory>

#include "Common/Vexlo/SkinEngine/FormulaCompiler.h"
#include "Vexlo/AppEngine/ModelConnectCommand.h"
#include "Vexlo/AppEngine/ModelNameParsers.h"
#include "Vexlo/AppEngine/SkinModelFactory.h"
#include "Vexlo/AppEngine/SkinModelFactoryControls.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/DataModel/CaptureValueWrapperInstances.h"
#include "Vexlo/DataModel/Objects/CaptureObjectLinks.h"
#include "Vexlo/DataModel/Objects/CaptureParamConnection.h"
#include "Vexlo/DataModel/Objects/CaptureParamLink.h"
#include "Vexlo/DataModel/Objects/CaptureParamTimeLink.h"
#include "Vexlo/DataModel/Objects/CaptureParamToStringLink.h"
#include "Vexlo/DataModel/Objects/MultipleCaptureCurveLink.h"
#include "Vexlo/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Vexlo/DataModel/Objects/MultipleCaptureStringLink.h"
#include "Vexlo/DataModel/Objects/MultipleLinkFunctions.h"
#include "Vexlo/Math/Aggregate.h"

namespace Vexlo::AppEngine {

namespace {

using namespace DataModel::Objects;

// The read-only and writable forms each link kind connects.
template <class Link>
struct TLinkEnds;
// The primary template has no definition, so using a link class without a specialization fails to
// compile instead of looking up the wrong kind of object.
template <>
struct TLinkEnds<CCaptureParamLink> {
  using R = ParamKind::R;
  using W = ParamKind::W;
};
template <>
struct TLinkEnds<CCaptureParamTimeLink> : TLinkEnds<CCaptureParamLink> {};
// The one link here whose ends differ in kind: it reads a parameter and writes a string.
template <>
struct TLinkEnds<CCaptureParamToStringLink> {
  using R = ParamKind::R;
  using W = StringKind::W;
};
template <>
struct TLinkEnds<CCaptureCurveLink> {
  using R = CurveKind::R;
  using W = CurveKind::W;
};
template <>
struct TLinkEnds<CCaptureSurfaceLink> {
  using R = SurfaceKind::R;
  using W = SurfaceKind::W;
};
template <>
struct TLinkEnds<CCaptureStringLink> {
  using R = StringKind::R;
  using W = StringKind::W;
};
template <>
struct TLinkEnds<CCaptureCustomPropertyLink> {
  using R = CustomPropertyKind::R;
  using W = CustomPropertyKind::W;
};
// A link with many ends connects the same kinds as its single counterpart, so it inherits them.
template <>
struct TLinkEnds<CMultipleCaptureParamLink> : TLinkEnds<CCaptureParamLink> {};
template <>
struct TLinkEnds<CMultipleCaptureCurveLink> : TLinkEnds<CCaptureCurveLink> {};
template <>
struct TLinkEnds<CMultipleCaptureStringLink> : TLinkEnds<CCaptureStringLink> {};

bool IsModifyOnly(const Containers::IConstNamedAttributes& attributes) {
  return Containers::AttributeEquals(attributes, "trigger_condition", "modify");
}

// "formula" wins over "response_curve".
template <class Link>
bool ReadResponse(CSkinModelFactory& factory, Link& link, const Containers::IConstNamedAttributes& attributes) {
  // The presence of the attribute decides, so an empty formula is still handed to the formula
  // parser and does not fall back to the curve.
  if (const char* formula = attributes.GetValue("formula")) {
    // Without a variable attribute the formula is written in terms of x.
    const char* variable = attributes.GetValue("variable");
    Math::IFunction* function = ParseFunctionFormula(formula, variable ? variable : "x");
    // The link keeps the response it had. The caller reports the element as failed, though the
    // link is already in the model.
    if (!function) {
      factory.LogError("Cannot create curve for link, invalid formula.");
      return false;
    }
    link.SetResponseFunction(function, true);
    return true;
  }
  link.SetResponseCurve(ParseResponseCurveName(attributes, "response_curve"));
  return true;
}

// Maps the four operator texts to the fold that combines the source curves. Any other text leaves
// the link with the fold it was built with.
void SetCurveOperation(CMultipleCaptureCurveLink& link, const char* name) {
  const Core::CCharString text(name);
  if (text == "+")
    link.SetFold(Math::CFunctionsSum());
  else if (text == "-")
    link.SetFold(Math::CFunctionsDifference());
  else if (text == "/")
    link.SetFold(Math::CFunctionsDivision());
  else if (text == "*")
    link.SetFold(Math::CFunctionsProduct());
}

}  // namespace

// Makes a link with one source and one target. The ends are checked before anything is allocated,
// so on failure the out parameter is null and callers must test the result before using it. On
// success the link is already in the model, with both ends still open, and the caller goes on to
// set it up.
template <class Link>
bool CSkinModelFactory::MakeSingleLink(const Attributes& attributes, Link*& made) {
  made = nullptr;
  if (!ReadLinkEnds(attributes, "from", "to", "link")) return false;
  using Ends = TLinkEnds<Link>;
  Link* link = made = new Link(nullptr, nullptr);
  m_defaultModel->AddPausableObject(*link, 1);
  // The source is looked up when the command runs, not now, so an element may name an object
  // declared further down. The command keeps the link's address, which must stay valid until then.
  AddConnectCommand(MakeModelConnectCommand<typename Ends::R>(
      *m_lookup, attributes.GetValue("from"), [link](typename Ends::R& source) { link->SetSource(&source); }));
  AddConnectCommand(MakeModelConnectCommand<typename Ends::W>(
      *m_lookup, attributes.GetValue("to"), [link](typename Ends::W& target) { link->SetDestination(&target); }));
  // Set while both ends are still open, so the trigger rule is in force before any source is
  // attached.
  link->SetModifyOnly(IsModifyOnly(attributes));
  return true;
}

// Reads what the multi-link elements have in common. Unlike MakeSingleLink, it carries on after a
// missing end, because its callers have already added the link to the model; the failure shows in
// the result only.
template <class Link>
bool CSkinModelFactory::ReadMultiLinkEnds(Link& link, const Attributes& attributes) {
  using Ends = TLinkEnds<Link>;
  link.SetModifyOnly(IsModifyOnly(attributes));
  bool result = ReadLinkEnds(attributes, "from", "to", "link");
  // The queued commands copy this pointer; they outlive the reference parameter, though not the
  // link itself.
  Link* target = &link;
  // Each listed id gets a command of its own, so three sources are looked up and connected one by
  // one.
  ForEachToken(attributes.GetValue("from"), [&](const char* id) {
    AddConnectCommand(MakeModelConnectCommand<typename Ends::R>(
        *m_lookup, id, [target](typename Ends::R& source) { target->ConnectSource(&source); }));
  });
  ForEachToken(attributes.GetValue("to"), [&](const char* id) {
    AddConnectCommand(MakeModelConnectCommand<typename Ends::W>(
        *m_lookup, id, [target](typename Ends::W& destination) { target->ConnectDestination(&destination); }));
  });
  // The call stands to the left of the &&, so the enabled attribute is read even when an end was
  // missing.
  return ReadEnabledAttribute(link, attributes, nullptr) && result;
}

// Publishes the difference mode as a switch, with 0 shown as "normal" and 1 as "diff". For the id
// "gain" the path is "gain.mode", and nothing is made unless that path is required. No change
// event is passed, so the parameter is given none to announce a mode set directly on the link.
template <class Link>
bool CSkinModelFactory::MakeLinkModeParam(const Attributes& attributes, Link& link) {
  const char* id = attributes.GetValue("id");
  Core::CCharString path(id);
  path.AppendText(".mode");
  return MakeSwitchParam(id, path.GetString(), "normal;diff", link, &Link::IsDifferenceMode,
                         &Link::SetDifferenceMode, nullptr);
}

bool CSkinModelFactory::OnParamLink(const Attributes& attributes) {
  CCaptureParamLink* link = nullptr;
  if (!MakeSingleLink(attributes, link)) return false;
  // Must come before MakeLinkModeParam, which takes the parameter's default from the link's
  // current state: with mode "diff" the default is 1.
  link->SetDifferenceMode(Containers::AttributeEquals(attributes, "mode", "diff"));
  bool result = ReadResponse(*this, *link, attributes);
  // Here and on the next line the call comes before the &&, so one bad attribute does not keep the
  // others from being read and reported.
  result = ReadReverseAttribute(*link, attributes, nullptr) && result;
  result = ReadEnabledAttribute(*link, attributes, nullptr) && result;
  link->SetNormalized(Containers::AttributeEquals(attributes, "normalized", "true"));
  // The mode parameter is left out once an attribute has failed.
  if (result) result = MakeLinkModeParam(attributes, *link);
  return result;
}

// Joins two parameters as equals, which is why both are looked up in their writable form; in a
// plain link only the target is.
bool CSkinModelFactory::OnParamConnection(const Attributes& attributes) {
  if (!ReadLinkEnds(attributes, "id1", "id2", "connection")) return false;
  auto* connection = new CCaptureParamConnection();
  m_defaultModel->AddPausableObject(*connection, 1);
  AddConnectCommand(MakeModelConnectCommand<ParamKind::W>(
      *m_lookup, attributes.GetValue("id1"), [connection](ParamKind::W& first) { connection->SetFirstParam(&first); }));
  AddConnectCommand(MakeModelConnectCommand<ParamKind::W>(*m_lookup, attributes.GetValue("id2"),
                                                          [connection](ParamKind::W& second) {
                                                            connection->SetSecondParam(&second);
                                                          }));
  connection->SetDifferenceMode(Containers::AttributeEquals(attributes, "mode", "diff"));
  // The constraint is on unless the attribute says "false", while the other switches here are off
  // unless asked for.
  connection->SetConstraint(!Containers::AttributeEquals(attributes, "constraint", "false"));
  // Only a named curve is read: a formula attribute has no effect on a connection.
  connection->SetResponseCurve(ParseResponseCurveName(attributes, "response_curve"));
  bool result = ReadReverseAttribute(*connection, attributes, nullptr);
  result = ReadEnabledAttribute(*connection, attributes, nullptr) && result;
  connection->SetNormalized(Containers::AttributeEquals(attributes, "normalized", "true"));
  if (result) result = MakeLinkModeParam(attributes, *connection);
  return result;
}

// Here the link is made and added before its attributes are read, so an element with errors
// returns false but still leaves a link in the model.
bool CSkinModelFactory::OnParamMultiLink(const Attributes& attributes) {
  auto* link = new CMultipleCaptureParamLink();
  m_defaultModel->AddPausableObject(*link, 1);
  bool result = ReadMultiLinkEnds(*link, attributes);
  result = ReadResponse(*this, *link, attributes) && result;
  // Takes effect before any source is connected, since the connections are only queued at this
  // point.
  link->SetCombiningFunction(GetLinkCombiningFunctionFromSkinName(attributes.GetValue("mux_function")));
  link->SetNormalized(Containers::AttributeEquals(attributes, "normalized", "true"));
  result = ReadReverseAttribute(*link, attributes, nullptr) && result;
  // Presence of the attribute switches the lower bound on, so a bound of 0 can be told from no
  // bound at all. The upper bound below is independent of it.
  if (attributes.GetValue("trigger_min")) {
    link->EnableTriggerMin(true);
    link->SetTriggerMin(Containers::GetDoubleAttribute(attributes, "trigger_min", 0.0));
  }
  if (attributes.GetValue("trigger_max")) {
    link->EnableTriggerMax(true);
    link->SetTriggerMax(Containers::GetDoubleAttribute(attributes, "trigger_max", 0.0));
  }
  return result;
}

bool CSkinModelFactory::OnCurveMultiLink(const Attributes& attributes) {
  auto* link = new CMultipleCaptureCurveLink();
  m_defaultModel->AddPausableObject(*link, 1);
  const bool result = ReadMultiLinkEnds(*link, attributes);
  // The mux_function attribute is an operator sign here, whereas OnParamMultiLink looks up a
  // function name.
  SetCurveOperation(*link, attributes.GetValue("mux_function"));
  return result;
}

bool CSkinModelFactory::OnStringMultiLink(const Attributes& attributes) {
  auto* link = new CMultipleCaptureStringLink();
  m_defaultModel->AddPausableObject(*link, 1);
  const bool result = ReadMultiLinkEnds(*link, attributes);
  link->SetSeparator(attributes.GetValue("separator"));
  return result;
}

bool CSkinModelFactory::OnParamToStringLink(const Attributes& attributes) {
  CCaptureParamToStringLink* link = nullptr;
  if (!MakeSingleLink(attributes, link)) return false;
  const bool result = ReadEnabledAttribute(*link, attributes, nullptr);
  // Format attributes are read even when the enabled attribute was bad, and either failure fails
  // the element.
  return ReadValueFormatAttributes(link->GetConverter(), attributes) && result;
}

bool CSkinModelFactory::OnCurveLink(const Attributes& attributes) {
  CCaptureCurveLink* link = nullptr;
  // The && matters: when MakeSingleLink fails, the pointer is null and must not be dereferenced.
  // The surface, string and property links below rely on the same order.
  return MakeSingleLink(attributes, link) && ReadEnabledAttribute(*link, attributes, nullptr);
}

bool CSkinModelFactory::OnSurfaceLink(const Attributes& attributes) {
  CCaptureSurfaceLink* link = nullptr;
  return MakeSingleLink(attributes, link) && ReadEnabledAttribute(*link, attributes, nullptr);
}

bool CSkinModelFactory::OnStringLink(const Attributes& attributes) {
  CCaptureStringLink* link = nullptr;
  return MakeSingleLink(attributes, link) && ReadEnabledAttribute(*link, attributes, nullptr);
}

bool CSkinModelFactory::OnPropertyLink(const Attributes& attributes) {
  CCaptureCustomPropertyLink* link = nullptr;
  return MakeSingleLink(attributes, link) && ReadEnabledAttribute(*link, attributes, nullptr);
}

// Repeats the steps of MakeSingleLink by hand, because this link's constructor also takes the
// model's timer provider.
bool CSkinModelFactory::OnParamAnimatedLink(const Attributes& attributes) {
  if (!ReadLinkEnds(attributes, "from", "to", "link")) return false;
  auto* link = new CCaptureParamTimeLink(m_defaultModel->GetTimerProvider(), nullptr, nullptr);
  m_defaultModel->AddPausableObject(*link, 1);
  AddConnectCommand(MakeModelConnectCommand<ParamKind::R>(
      *m_lookup, attributes.GetValue("from"), [link](ParamKind::R& source) { link->SetSource(&source); }));
  AddConnectCommand(MakeModelConnectCommand<ParamKind::W>(
      *m_lookup, attributes.GetValue("to"), [link](ParamKind::W& target) { link->SetDestination(&target); }));
  link->SetModifyOnly(IsModifyOnly(attributes));
  bool result = ReadRefreshTimeAttribute(*link, attributes, nullptr);
  // The value -1 stands for "not given", so the link keeps its own duration; an explicit -1 has
  // the same effect, while 0 is passed on.
  const int duration = Containers::GetIntAttribute(attributes, "duration_ms", -1);
  if (duration != -1) link->SetDuration(duration);
  // Enabled once, after the timing: the control parameter is made once.
  return ReadEnabledAttribute(*link, attributes, nullptr) && result;
}

}  // namespace Vexlo::AppEngine
