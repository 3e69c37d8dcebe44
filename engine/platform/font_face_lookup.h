// Installed typefaces by family name, the way the system itself chooses them:
// fontconfig on Linux, GDI's font mapper on Windows. The answer is a face FreeType
// can open, whichever form the system hands it over in.
#pragma once
#include <string>
#include <vector>

namespace kv::platform {

// Where a face's data lies: a font file (fontconfig names one), or the file's bytes
// themselves (GDI hands over data, never a path). Open it from `bytes` when they are
// not empty, else from `file`; the bytes must outlive the opened face.
struct FaceSource {
  std::string file;                  // the system's own form of path (UTF-8)
  std::vector<unsigned char> bytes;  // a whole font file or collection
  int index = 0;                     // the face's slot in a collection
  // What messages call the face: the file, or the face's name when it came as bytes.
  std::string origin;
};

struct FoundFace {
  FaceSource source;
  // The face's own styles: a style asked for that the face lacks is synthesised.
  bool bold = false;
  bool italic = false;
  std::string name;          // the face's full name ("DejaVu Sans Bold")
  bool substituted = false;  // none of its family names is the one asked for
};

// `family` (UTF-8) in the given style; a missing family gets the similar face the
// system substitutes, an empty name its default face. Only scalable faces are
// chosen. False, with the reason in `error`, when the system offers no usable face.
bool FindFamilyFace(const std::string& family, bool bold, bool italic, FoundFace& out,
                    std::string& error);
// The plain sans-serif face the system gives its own dialogs' text.
bool FindDialogFace(FoundFace& out, std::string& error);

}  // namespace kv::platform
