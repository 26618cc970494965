#pragma once

// Registers the widget kit's compiled-in images, palettes and style sheet. The resources live in
// a static library, so they are registered explicitly rather than by a static initialiser the
// linker may drop. Safe to call more than once.
void InitStyleResources();
