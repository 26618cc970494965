#include "module_auxiliary.h"

#include "gamecore.h"
#include "lang/lang.h"
#include "module.h"
#include "ui/widget/dialogs/moduleitemdialog.h"
#include "utils.h"
#include "utils/log_process.h"

#include <QApplication>

namespace ModuleAuxiliary {

QString GetItemName(const std::string& module, const std::string& item)
{
    Module* m = ModuleMgr::GetInst().GetModule(module);
    LOG_PROCESS_ERROR(m);
    Item* i = m->GetItem(item);
    LOG_PROCESS_ERROR(i);
    const char* name = i->GetProperty("name");
    return get_text(std::string(name ? name : ""), false);
}

std::vector<std::string> Filtrate(const std::string& module, const QString& text)
{
    Module* m = ModuleMgr::GetInst().GetModule(module);
    LOG_PROCESS_ERROR(m);
    if (text.isEmpty())
        return m->GetItemIds();
    std::vector<std::string> found;
    for (const std::string& id : m->GetItemIds()) {
        if (QString::fromStdString(id).contains(text) || GetItemName(module, id).contains(text))
            found.push_back(id);
    }
    return found;
}

std::string CreateItem(const std::string& module)
{
    return ModuleItemDialog::createModuelItem(QString::fromStdString(module), QString(), CreateUuid(),
                                              ModuleItemDialog::tr("Create"), QApplication::activeWindow())
        .toStdString();
}

} // namespace ModuleAuxiliary

BlockIcon& BlockIcon::GetInst()
{
    static BlockIcon inst;
    return inst;
}

bool BlockIcon::Init()
{
    scene_id_ = game_pho_create();
    module_ = ModuleMgr::GetInst().GetModule("block");
    LOG_PROCESS_ERROR(module_);
    return true;
}

QImage BlockIcon::GetImage(const std::string& item)
{
    LOG_PROCESS_ERROR(module_);
    Item* _item = module_->GetItem(item);
    LOG_PROCESS_ERROR(_item);
    LOG_PROCESS_ERROR(_item->GetProperty("id"));
    LOG_PROCESS_ERROR(game_pho_set_model(scene_id_, "block", _item->GetProperty("id")));
    std::vector<unsigned char> buffer;
    LOG_PROCESS_ERROR(game_pho_snapshot(scene_id_, buffer));
    return ToImage(buffer);
}

QImage BlockIcon::ToImage(const std::vector<unsigned char>& buffer)
{
    // A snapshot of another size (or none) must not be read past its end.
    LOG_PROCESS_ERROR(buffer.size() >= std::size_t(kSize) * kSize * 4);
    return QImage(buffer.data(), kSize, kSize, kSize * 4, QImage::Format_RGBA8888).copy();
}
