#pragma once

// A registration block is reached by no call, so a static library would leave it out of a program.
// Each block file defines an anchor named after the file, and the engine's link options ask the
// linker for every anchor (engine/layer.cmake).
#define MW_SCRIPT_API_ANCHOR(file) extern "C" const char mw_script_api_##file = 0
