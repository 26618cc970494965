#pragma once

// What panels program against to offer entries in named categories: the entry (an icon with a
// caption and the caller's own values by item-data role) and the category operations.

#include "widgets/navigation_widget.h"

#include <QIcon>
#include <QMap>
#include <QVariant>

#include <memory>

class CategoryListView;
class QDataStream;

class CategoryBoxInterface : public NavigationPage
{
    Q_OBJECT

public:
    enum
    {
        EntryFilterRole = 254,      // answered with the caption; the search filters on it
        EntryAlwaysShownRole = 255, // true: the entry passes every filter
    };

    class Entry
    {
    public:
        explicit Entry(int type);
        Entry(const QString& text, int type);
        Entry(const QIcon& icon, const QString& text, int type);
        Entry(const Entry& other);
        // An entry still in a model leaves it first.
        virtual ~Entry();
        virtual Entry* clone() const;
        virtual QVariant data(int role) const;
        // True only when an existing value was replaced by a different one.
        virtual bool setData(int role, const QVariant& value);
        virtual bool operator<(const Entry& other) const;
        virtual void read(QDataStream& in);
        virtual void write(QDataStream& out) const;

        Entry& operator=(const Entry& other);

        QString text() const { return data(Qt::DisplayRole).toString(); }
        void setText(const QString& text) { setData(Qt::DisplayRole, text); }
        void setIcon(const QIcon& icon) { setData(Qt::DecorationRole, icon); }
        void setToolTip(const QString& tip) { setData(Qt::ToolTipRole, tip); }
        Qt::ItemFlags flags() const { return itemFlags; }
        void setFlags(Qt::ItemFlags flags) { itemFlags = flags; }
        QMap<int, QVariant> itemData() const;
        void clearData();
        int type() const { return entryType; }

        void setSelected(bool selected);
        bool isSelected() const;
        void setHidden(bool hidden);
        bool isHidden() const;

        // Kept by the model that holds the entry.
        int category = -1;
        int row = -1;
        QWidget* widget = nullptr;
        CategoryListView* view = nullptr;

    private:
        struct Values;
        int entryType;
        std::unique_ptr<Values> values;
        Qt::ItemFlags itemFlags;
    };

    explicit CategoryBoxInterface(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CategoryBoxInterface() override;

    virtual int categoryCount() const = 0;
    virtual QString categoryName(int index) const = 0;
    virtual int indexOfCategory(const QString& name) const = 0;
    virtual int addCategory(const QString& name, int type) = 0;
    virtual void removeCategory(int index) = 0;
    virtual int entryCount(int category) const = 0;
    virtual Entry* entry(int category, int row) const = 0;
    virtual int addEntry(int category, Entry* entry) = 0;
    virtual int insertEntry(int category, int row, Entry* entry) = 0;
    virtual void removeEntry(int category, int row) = 0;

    int findOrAddCategory(const QString& name);
};

Q_DECLARE_METATYPE(CategoryBoxInterface::Entry*)

QDataStream& operator<<(QDataStream& out, const CategoryBoxInterface::Entry& entry);
QDataStream& operator>>(QDataStream& in, CategoryBoxInterface::Entry& entry);
