#include "text/text_lifecycle.h"

namespace kv {

// No font can be loaded yet: text stays uninitialised and its passes are never
// reached. The font loader and the text queue fill these in.
bool TextInitialised() { return false; }
void DrawTextLayer(int /*layer*/) {}
void ClearTextQueue() {}
void TextOnLostDevice() {}
void TextOnResetDevice() {}
void ConstructTextQueue() {}
void TeardownTextQueue() {}

}  // namespace kv
