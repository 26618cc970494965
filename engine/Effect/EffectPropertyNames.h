#pragma once

namespace ZELK {

// The names under which the parts of an effect (the effect, its layers, material, key frames and
// controllers) expose their editable fields as text. Readers take entries by fixed index and
// compare byte for byte, so the order and the spellings never change. Slots 240 to 249 are empty.
extern const char* const EffectPropertyNames[250];

} // namespace ZELK
