#pragma once

// The game client draws through an OpenGL context made on Qt's display connection, which closes
// with the application and unloads the GLX driver; the driver's allocations would then have no
// names for the leak checker. One connection of our own with GLX in use keeps it loaded for the
// run.
void KeepGlxDriverLoaded();
