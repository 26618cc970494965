#pragma once

// Picks an action (a skill) of an actor with a live preview: the actors of the open game, the
// actions of the chosen actor, and the actor playing the chosen action with play, pause, step and
// seek controls. OK returns the chosen action name.

#include "widgets/dialogs/frameless_dialog.h"

#include <QAbstractListModel>
#include <QIcon>

#include <memory>

namespace ActionTypeDialogNamespase {

struct ListViewItem
{
    QString text;  // shown
    QString value; // carried: the actor's path or the action's name
};

// Both lists: the actors (kind 0, the first row the player) and the actions (kind 1).
class ListViewItemModel : public QAbstractListModel
{
public:
    ListViewItemModel(QObject* parent, int listKind);
    ~ListViewItemModel() override;

    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Takes ownership of the items.
    void SetItems(const QList<ListViewItem*>& items);
    void SetStringList(const QStringList& strings);

private:
    QIcon actorIcon;
    QIcon actionIcon;
    QIcon playerIcon;
    int listKind;
    QList<ListViewItem*> items;
};

// The actor files under a folder, depth first in name order; linked folders are walked once.
QList<ListViewItem*> FindActors(const QString& folder);

} // namespace ActionTypeDialogNamespase

class ActionTypeDialogPrivate;

class ActionTypeDialog : public FramelessDialog
{
    Q_OBJECT

public:
    ActionTypeDialog();
    ~ActionTypeDialog() override;

    // Read after exec() accepted.
    QString GetAction() const;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    friend class ActionTypeDialogPrivate;
    std::unique_ptr<ActionTypeDialogPrivate> d;
};
