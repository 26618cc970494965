#pragma once

namespace ZELK {

class Material;

// The shared instance material of part drawing borrows its scene inputs by address, once: every
// activation uploads what those addresses hold then. Both consume the material reference given.
//
// The full set of "PartInstanceES3": camera, shadows, fog, the scene's ambient, directional, four
// point, one spot and one area light, tone mapping; units 0 (material layers) and 1 (shadow depth).
void bindInstanceUniformsES3(Material* material);
// The reduced set of "PartInstanceLowES3": camera, fog, main light and ambient; unit 0 only.
void bindInstanceUniformsLow(Material* material);

} // namespace ZELK
