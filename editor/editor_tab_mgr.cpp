#include "editor_tab_mgr.h"

#include <QTimer>

EditorTabMgr* EditorTabMgr::Instance()
{
    static EditorTabMgr instance;
    return &instance;
}

void EditorTabMgr::AddDocument(const QString& file, std::function<void()> close)
{
    documents.push_back(Document{file, std::move(close)});
}

void EditorTabMgr::CloseTab(int index)
{
    if (index < 0 || index >= int(documents.size()))
        return;
    std::function<void()> close = std::move(documents[index].close);
    documents.erase(documents.begin() + index);
    if (!close)
        return;
    if (tabDelay <= 0)
        close();
    else
        QTimer::singleShot(tabDelay, this, std::move(close));
}
