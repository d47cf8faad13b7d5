/*
 * Turns font descriptions into cairo scaled fonts by way of fontconfig, and reads family, style,
 * size and underline metrics back from such fonts. Requests go through one process-wide cache, and
 * each font handed out carries a reference that the caller must release. Loading or unloading a
 * font file changes fontconfig's application set first and empties the cache afterwards. Those two
 * paths take the file list's mutex before the cache's, an order that any new code holding both has
 * to follow.
 */
#include "Vexlo/Graphics/NativeFont.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include <boost/unordered_map.hpp>

#include "Vexlo/Graphics/NumericCasts.h"
#include "Vexlo/Graphics/Utf8.h"

namespace Vexlo::Graphics {

namespace {

cairo_font_options_t* MakeOptions(cairo_antialias_t antialias) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, antialias);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  // With metrics hinting off, glyph advances are not rounded to whole pixels.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
  return options;
}

// The pattern's own rendering settings would override ours.
void DropRenderingSettings(FcPattern* pattern) {
  for (const char* property : {FC_ANTIALIAS, FC_HINTING, FC_HINT_STYLE, FC_AUTOHINT, FC_RGBA,
                               FC_LCD_FILTER})
    FcPatternDel(pattern, property);
}

// Sizes of 0 or less (and not-a-number) take the platform's default size.
double SizeOf(double size) { return size > 0.0 ? size : 12.0; }

NativeFont MatchUncached(const char* face, double size, bool bold, bool italic) {
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr)
    return nullptr;
  // Without a family, the substitutions below choose the default one.
  if (face != nullptr && face[0] != 0)
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Both substitutions must run before FcFontMatch, which expects a pattern already completed by
  // the configuration and the defaults.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr)
    return nullptr;
  DropRenderingSettings(match);
  cairo_font_face_t* fontFace = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);
  cairo_matrix_t fontMatrix;
  cairo_matrix_t identity;
  // The size lives in the font matrix alone, where SizeOfFont finds it again.
  cairo_matrix_init_scale(&fontMatrix, size, size);
  cairo_matrix_init_identity(&identity);
  cairo_scaled_font_t* font =
      cairo_scaled_font_create(fontFace, &fontMatrix, &identity, GetTextFontOptions(true));
  // The scaled font holds its own reference to the face.
  cairo_font_face_destroy(fontFace);
  // cairo reports failure through an error object, not a null pointer, so the status has to be
  // asked.
  if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) {
    cairo_scaled_font_destroy(font);
    return nullptr;
  }
  return font;
}

// Fonts are made again whenever a description changes and every surface
// clones the font it is given, while a fontconfig match is slow; matches are
// therefore kept, each holding one reference, until the process ends.
class CMatchCache {
public:
  ~CMatchCache() { Clear(); }

  // The lock is held during the slow match too, so two threads asking for the same new font do not
  // both search for it.
  NativeFont Match(const char* face, double size, bool bold, bool italic) {
    std::lock_guard<std::mutex> lock(m_mutex);
    CKey key{face, size, bold, italic};
    auto found = m_fonts.find(key);
    if (found != m_fonts.end())
      return Retain(found->second);
    // A full cache is emptied as a whole. Fonts already handed out survive, since their holders
    // have references of their own.
    if (m_fonts.size() >= kCapacity)
      Clear();
    NativeFont font = MatchUncached(face, size, bold, italic);
    // The cache takes an extra reference and the caller gets the first one. A failed match is not
    // stored, so the next request tries again.
    if (font != nullptr)
      m_fonts.emplace(std::move(key), Retain(font));
    return font;
  }

private:
  static constexpr size_t kCapacity = 256;
  struct CKey {
    std::string face;
    double size;
    bool bold;
    bool italic;
    bool operator==(const CKey& other) const {
      return std::tie(face, size, bold, italic) ==
             std::tie(other.face, other.size, other.bold, other.italic);
    }
  };
  struct CHash {
    size_t operator()(const CKey& key) const {
      size_t seed = boost::hash<std::string>()(key.face);
      boost::hash_combine(seed, key.size);
      // Packs the two styles into 0 to 3: bold alone is 2, bold italic 3.
      boost::hash_combine(seed, key.bold * 2 + key.italic);
      return seed;
    }
  };

  // Takes no lock itself: Match and Forget call it with the mutex held, and locking a std::mutex
  // again on the same thread is undefined.
  void Clear() {
    for (auto& [key, font] : m_fonts)
      Release(font);
    m_fonts.clear();
  }

public:
  // Fonts added or taken out change what a family name matches.
  void Forget() {
    std::lock_guard<std::mutex> lock(m_mutex);
    Clear();
  }

private:
  std::mutex m_mutex;
  boost::unordered_map<CKey, NativeFont, CHash> m_fonts;
};

CMatchCache& MatchCache() {
  static CMatchCache cache;
  return cache;
}

// A null face becomes the empty string here, because the key's std::string cannot be built from
// null.
NativeFont MatchFont(const char* face, double size, bool bold, bool italic) {
  return MatchCache().Match(face != nullptr ? face : "", size, bold, italic);
}

// The files added to the process's fontconfig set, once per load.
std::mutex g_fontFilesMutex;
std::vector<std::string> g_fontFiles;

// The length of the matrix's first column, so a rotated font still gives its size: (3, 4) gives 5.
double SizeOfFont(NativeFont font) {
  cairo_matrix_t matrix;
  cairo_scaled_font_get_font_matrix(font, &matrix);
  return std::hypot(matrix.xx, matrix.yx);
}

}  // namespace

// Both option sets are made once and shared for the life of the process; callers must not change
// or destroy them.
const cairo_font_options_t* GetTextFontOptions(bool antiAlias) {
  static cairo_font_options_t* const smooth = MakeOptions(CAIRO_ANTIALIAS_GRAY);
  static cairo_font_options_t* const sharp = MakeOptions(CAIRO_ANTIALIAS_NONE);
  return antiAlias ? smooth : sharp;
}

NativeFont CreateNativeFont(const IFontDescription& description) {
  const char* face = description.GetFace();
  if (!IsValidUtf8(face))
    return nullptr;
  // A height of 16 becomes size 12, and FillFontDescription's factor 4 / 3 turns it back into 16.
  // A height of 0 takes the default size 12 and so also reads back as 16. Only a weight equal to
  // kBoldWeight asks for bold.
  return MatchFont(face, SizeOf(description.GetHeight() * 0.75),
                   description.GetWeight() == IFontDescription::kBoldWeight, description.IsItalic());
}

// The fields a native font cannot tell are reset first. For a null font the face ends up empty,
// while height, italic and weight keep what they held.
void FillFontDescription(NativeFont font, IFontDescription& description) {
  description.SetUnderline(false);
  description.SetExtraStyle(false);
  description.SetQuality(2);
  description.SetAngle(0.0f);
  description.SetWidth(0);
  description.SetFace("");
  if (font == nullptr)
    return;
  bool bold = false;
  bool italic = false;
  if (cairo_font_face_get_type(cairo_scaled_font_get_font_face(font)) == CAIRO_FONT_TYPE_FT) {
    if (FT_Face face = cairo_ft_scaled_font_lock_face(font)) {
      if (face->family_name != nullptr && IsValidUtf8(face->family_name))
        description.SetFace(face->family_name);
      // These flags describe the face that was matched, not the one requested: a bold request
      // answered by a regular face reads back as normal weight.
      bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
      italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
      cairo_ft_scaled_font_unlock_face(font);
    }
  }
  description.SetHeight(TruncToInt(SizeOfFont(font) * 4.0 / 3.0));
  description.SetItalic(italic);
  description.SetWeight(bold ? IFontDescription::kBoldWeight : IFontDescription::kNormalWeight);
}

NativeFont GetSystemUIFont() {
  // Released at exit with the rest of the process-wide fonts.
  struct CHolder {
    NativeFont font = MatchFont("sans-serif", 13.0, false, false);
    ~CHolder() { Release(font); }
  };
  static CHolder holder;
  // The holder keeps its own reference, so the font chosen at the first call stays the same even
  // after the cache is emptied.
  return Retain(holder.font);
}

void GetUnderlineMetrics(NativeFont font, double& offset, double& thickness) {
  const double size = SizeOfFont(font);
  // Estimates from the size, which stand when the face has no usable underline data.
  offset = size / 10.0;
  thickness = size / 14.0;
  if (cairo_font_face_get_type(cairo_scaled_font_get_font_face(font)) != CAIRO_FONT_TYPE_FT)
    return;
  if (FT_Face face = cairo_ft_scaled_font_lock_face(font)) {
    if (face->units_per_EM > 0 && face->underline_thickness > 0) {
      // Converts font units to the font's size. With 2048 units, size 16, position -200 and
      // thickness 100, the scale is 1 / 128, the thickness 0.78 and the offset 1.5625 - 0.39 =
      // 1.17, measured down from the baseline to the line's top edge.
      const double scale = size / face->units_per_EM;
      thickness = face->underline_thickness * scale;
      // FreeType gives the centre of the line, above the baseline upward.
      offset = -face->underline_position * scale - thickness / 2.0;
    }
    cairo_ft_scaled_font_unlock_face(font);
  }
  // Raised only after the offset is worked out, so the top edge stays where the real thickness put
  // it.
  thickness = std::max(thickness, 1.0);
}

bool LoadFontFile(const char* path) {
  if (path == nullptr || *path == '\0')
    return false;
  const auto* file = reinterpret_cast<const FcChar8*>(path);
  // Only a file that holds a font: fontconfig takes any file without a word.
  int faces = 0;
  FcPattern* scanned = FcFreeTypeQuery(file, 0, nullptr, &faces);
  if (scanned == nullptr)
    return false;
  FcPatternDestroy(scanned);
  std::lock_guard<std::mutex> lock(g_fontFilesMutex);
  if (!FcConfigAppFontAddFile(nullptr, file))
    return false;
  g_fontFiles.emplace_back(path);
  // Must follow the change to the set: emptied earlier, the cache could be refilled by another
  // thread with a match against the old fonts.
  MatchCache().Forget();
  return true;
}

// fontconfig takes application fonts out only all together: the others are
// added back.
void UnloadFontFile(const char* path) {
  if (path == nullptr)
    return;
  std::lock_guard<std::mutex> lock(g_fontFilesMutex);
  // Finds a single entry, so a file loaded twice and unloaded once is still listed and gets added
  // back below.
  const auto found = std::find(g_fontFiles.begin(), g_fontFiles.end(), path);
  if (found == g_fontFiles.end())
    return;
  g_fontFiles.erase(found);
  FcConfigAppFontClear(nullptr);
  for (const std::string& file : g_fontFiles)
    FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.c_str()));
  // Also drops matches that another thread made between the clearing and the last file's return.
  MatchCache().Forget();
}

}  // namespace Vexlo::Graphics
