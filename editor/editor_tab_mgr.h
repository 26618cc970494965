#pragma once

// The program's one document tab manager: tab 0 is the scene, every further tab one open document
// (actor, effect, UI layout). The window tab bar tells it which tab the user closed.

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class EditorTabMgr : public QObject
{
public:
    static EditorTabMgr* Instance();

    // Opens a document entry; close runs when its tab is closed.
    void AddDocument(const QString& file, std::function<void()> close);
    int DocumentCount() const { return int(documents.size()); }

    // Takes the document at index out of the list and runs its close action, at once or after the
    // tab delay. An index at or past the number of documents does nothing.
    void CloseTab(int index);
    void SetTabDelay(int milliseconds) { tabDelay = milliseconds; }

private:
    EditorTabMgr() = default;

    struct Document
    {
        QString file;
        std::function<void()> close;
    };

    std::vector<Document> documents;
    int tabDelay = 0;
};
