// fontconfig: a pattern of family and style, matched against the installed faces; the
// match names the face's file and its slot in it.
#include "platform/font_face_lookup.h"

#include <fontconfig/fontconfig.h>

#include <string>

namespace kv::platform {

namespace {

// Family names as fontconfig compares them: blanks and case do not count.
bool SameFamily(std::string a, std::string b) {
  std::erase(a, ' ');
  std::erase(b, ' ');
  return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(a.c_str()),
                            reinterpret_cast<const FcChar8*>(b.c_str())) == 0;
}

// The matched face's full name, and whether none of its family names is the one asked
// for (fontconfig then chose a similar face). Any name stands in for an empty request.
void IdentifyFace(FcPattern* match, const std::string& family, FoundFace& out) {
  FcChar8* value = nullptr;
  out.name.clear();
  if (FcPatternGetString(match, FC_FULLNAME, 0, &value) == FcResultMatch)
    out.name = reinterpret_cast<const char*>(value);
  out.substituted = !family.empty();
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (out.name.empty()) out.name = reinterpret_cast<const char*>(value);
    if (SameFamily(reinterpret_cast<const char*>(value), family)) out.substituted = false;
  }
}

// The file and slot of a match; false when it names no file.
bool TakeSource(FcPattern* match, FaceSource& source) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return false;
  source = FaceSource{};
  source.file = reinterpret_cast<const char*>(file);
  source.origin = source.file;
  // Absent, the face is the file's first.
  FcPatternGetInteger(match, FC_INDEX, 0, &source.index);
  return true;
}

// Completes `pattern` with the configuration's rules and defaults and takes the best
// match; `pattern` is destroyed either way. `wanted` names the request in messages.
bool MatchFace(FcPattern* pattern, const std::string& family, const std::string& wanted,
               FoundFace& out, std::string& error) {
  if (!FcConfigSubstitute(nullptr, pattern, FcMatchPattern)) {
    FcPatternDestroy(pattern);
    error = "fontconfig: the request for " + wanted + " could not be built";
    return false;
  }
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match || !TakeSource(match, out.source)) {
    if (match) FcPatternDestroy(match);
    error = "fontconfig found no face for " + wanted;
    return false;
  }
  int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  // Absent values keep these defaults: a plain face.
  FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(match, FC_SLANT, 0, &slant);
  out.bold = weight >= FC_WEIGHT_DEMIBOLD;
  out.italic = slant != FC_SLANT_ROMAN;
  IdentifyFace(match, family, out);
  FcPatternDestroy(match);
  return true;
}

}  // namespace

bool FindFamilyFace(const std::string& family, bool bold, bool italic, FoundFace& out,
                    std::string& error) {
  const std::string wanted = "\"" + family + "\"";
  if (!FcInit()) {
    error = "fontconfig could not be started";
    return false;
  }
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) {
    error = "fontconfig: out of memory";
    return false;
  }
  bool built = FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR) &&
               FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN) &&
               FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  if (built && !family.empty())
    built = FcPatternAddString(pattern, FC_FAMILY,
                               reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!built) {
    FcPatternDestroy(pattern);
    error = "fontconfig: the request for " + wanted + " could not be built";
    return false;
  }
  return MatchFace(pattern, family, wanted, out, error);
}

bool FindDialogFace(FoundFace& out, std::string& error) {
  if (!FcInit()) {
    error = "fontconfig could not be started";
    return false;
  }
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
  if (!pattern) {
    error = "fontconfig: out of memory";
    return false;
  }
  return MatchFace(pattern, "", "a sans-serif face", out, error);
}

}  // namespace kv::platform
