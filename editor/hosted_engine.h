#pragma once

// The engine as the game host starts it while the editor does not link a game client yet: the
// root on the program's data folder, the resource groups with the engine's shaders and scene
// definitions, the image codecs, the OpenGL renderer and the scene with its render stages. A frame
// draws the scene's queues through the render stages into the framebuffer that was bound when the
// engine started or was last resized.

#include <string>

class HostedEngine
{
public:
    // The data folder beside the program: the nearest "data" folder with the engine's media,
    // looked for from the program's folder upwards. Empty when there is none.
    static std::string DataDir();

    // False (and nothing left running) when the data folder or the renderer cannot be set up.
    bool Start(int width, int height, const std::string& gamePath);
    void Frame();
    void Resize(int width, int height);
    void Stop();

    bool IsRunning() const { return running_; }

    ~HostedEngine() { Stop(); }

private:
    struct Parts;
    Parts* parts_ = nullptr;
    bool running_ = false;
};
