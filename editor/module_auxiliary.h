#pragma once

// Helpers over the module registry used by the editor's front ends (item display names, filtering
// item ids by a text), and the block icon provider, which renders a block item in an off-screen
// resource scene.

#include <QImage>
#include <QString>

#include <string>
#include <vector>

class Module;

namespace ModuleAuxiliary {

// The translation of the item's "name" property; empty when the module or the item is missing.
QString GetItemName(const std::string& module, const std::string& item);

// The module's item ids, in id order, whose id or display name contains text (all of them for an
// empty text; none for a missing module).
std::vector<std::string> Filtrate(const std::string& module, const QString& text);

// Lets the user create an item of the module in the item creation dialog over the active window;
// the new item's id, empty when nothing was created.
std::string CreateItem(const std::string& module);

} // namespace ModuleAuxiliary

class BlockIcon
{
public:
    static BlockIcon& GetInst();
    virtual ~BlockIcon() = default;

    // Makes the resource scene and finds the module "block"; false without that module.
    bool Init();

    // The 128 x 128 icon of the block item; a null image on failure.
    QImage GetImage(const std::string& item);

    // A snapshot's RGBA bytes as an icon; a null image when the buffer is too short for one.
    static QImage ToImage(const std::vector<unsigned char>& buffer);

    static constexpr int kSize = 128;

private:
    BlockIcon() = default;

    int scene_id_ = 0;
    Module* module_ = nullptr;
};
