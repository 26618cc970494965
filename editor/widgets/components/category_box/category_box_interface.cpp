#include "widgets/components/category_box/category_box_interface.h"

#include "widgets/components/category_box/category_list_model.h"
#include "widgets/components/category_box/category_listview.h"

#include <QDataStream>
#include <QItemSelectionModel>

#include <utility>
#include <vector>

struct CategoryBoxInterface::Entry::Values
{
    // Insertion order, at most one pair per role.
    std::vector<std::pair<int, QVariant>> pairs;
};

namespace {

// The edit role is the display role under another name.
int StoredRole(int role)
{
    return role == Qt::EditRole ? Qt::DisplayRole : role;
}

constexpr Qt::ItemFlags kEntryFlags =
    Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;

// Qt's variant ordering: integers, then reals, then text, the larger class deciding.
int OrderClass(const QVariant& value)
{
    switch (static_cast<int>(value.type())) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::QChar:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::ULong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return 0;
    case QMetaType::Double:
    case QMetaType::Float:
        return 1;
    default:
        return 2;
    }
}

} // namespace

CategoryBoxInterface::Entry::Entry(int type)
    : entryType(type), values(std::make_unique<Values>()), itemFlags(kEntryFlags)
{
}

CategoryBoxInterface::Entry::Entry(const QString& text, int type) : Entry(type)
{
    setText(text);
    setToolTip(text);
}

CategoryBoxInterface::Entry::Entry(const QIcon& icon, const QString& text, int type) : Entry(type)
{
    setIcon(icon);
    setText(text);
    setToolTip(text);
}

CategoryBoxInterface::Entry::Entry(const Entry& other)
    : entryType(other.entryType), values(std::make_unique<Values>(*other.values)), itemFlags(other.itemFlags)
{
}

CategoryBoxInterface::Entry::~Entry()
{
    if (view)
        view->sourceModel()->detachEntry(this);
}

CategoryBoxInterface::Entry* CategoryBoxInterface::Entry::clone() const
{
    return new Entry(*this);
}

QVariant CategoryBoxInterface::Entry::data(int role) const
{
    role = StoredRole(role);
    for (const auto& pair : values->pairs)
        if (pair.first == role)
            return pair.second;
    return {};
}

bool CategoryBoxInterface::Entry::setData(int role, const QVariant& value)
{
    role = StoredRole(role);
    bool replaced = false;
    auto found = std::find_if(values->pairs.begin(), values->pairs.end(),
                              [role](const auto& pair) { return pair.first == role; });
    if (found != values->pairs.end()) {
        if (found->second == value)
            return false;
        found->second = value;
        replaced = true;
    } else {
        values->pairs.emplace_back(role, value);
    }
    if (category != -1 && view)
        view->sourceModel()->notifyEntryChanged(
            this, role == Qt::DisplayRole ? QVector<int>{Qt::DisplayRole, Qt::EditRole} : QVector<int>{role});
    return replaced;
}

bool CategoryBoxInterface::Entry::operator<(const Entry& other) const
{
    const QVariant left = data(Qt::DisplayRole);
    const QVariant right = other.data(Qt::DisplayRole);
    switch (qMax(OrderClass(left), OrderClass(right))) {
    case 0:
        return left.toLongLong() < right.toLongLong();
    case 1:
        return left.toReal() < right.toReal();
    default:
        return QString::localeAwareCompare(left.toString(), right.toString()) < 0;
    }
}

void CategoryBoxInterface::Entry::read(QDataStream& in)
{
    in >> entryType;
    values->pairs.clear();
    int count = 0;
    in >> count;
    for (int i = 0; i < count; ++i) {
        int role = 0;
        QVariant value;
        in >> role >> value;
        if (in.status() != QDataStream::Ok) {
            values->pairs.clear();
            return;
        }
        values->pairs.emplace_back(role, value);
    }
}

void CategoryBoxInterface::Entry::write(QDataStream& out) const
{
    out << entryType << static_cast<int>(values->pairs.size());
    for (const auto& pair : values->pairs)
        out << pair.first << pair.second;
}

CategoryBoxInterface::Entry& CategoryBoxInterface::Entry::operator=(const Entry& other)
{
    if (this != &other) {
        entryType = other.entryType;
        *values = *other.values;
        itemFlags = other.itemFlags;
    }
    category = -1;
    row = -1;
    return *this;
}

QMap<int, QVariant> CategoryBoxInterface::Entry::itemData() const
{
    QMap<int, QVariant> map;
    for (const auto& pair : values->pairs)
        map.insert(pair.first, pair.second);
    return map;
}

void CategoryBoxInterface::Entry::clearData()
{
    const bool anyValid = std::any_of(values->pairs.begin(), values->pairs.end(),
                                      [](const auto& pair) { return pair.second.isValid(); });
    if (anyValid)
        values->pairs.clear();
}

void CategoryBoxInterface::Entry::setSelected(bool selected)
{
    if (!view || !view->sourceModel() || !view->selectionModel() ||
        view->selectionMode() == QAbstractItemView::NoSelection)
        return;
    const QModelIndex index = view->proxyModel()->mapFromSource(view->sourceModel()->indexOfEntry(this));
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::Deselect;
    if (selected)
        flags = view->selectionMode() == QAbstractItemView::SingleSelection
                    ? QItemSelectionModel::ClearAndSelect
                    : QItemSelectionModel::Select;
    view->selectionModel()->select(index, flags);
}

bool CategoryBoxInterface::Entry::isSelected() const
{
    if (!view || !view->sourceModel() || !view->selectionModel() ||
        view->selectionMode() == QAbstractItemView::NoSelection)
        return false;
    return view->selectionModel()->isSelected(
        view->proxyModel()->mapFromSource(view->sourceModel()->indexOfEntry(const_cast<Entry*>(this))));
}

void CategoryBoxInterface::Entry::setHidden(bool hidden)
{
    if (!view)
        return;
    view->setRowHidden(view->proxyModel()->mapFromSource(view->sourceModel()->indexOfEntry(this)).row(),
                       hidden);
}

bool CategoryBoxInterface::Entry::isHidden() const
{
    if (!view)
        return false;
    return view->isRowHidden(
        view->proxyModel()->mapFromSource(view->sourceModel()->indexOfEntry(const_cast<Entry*>(this))).row());
}

QDataStream& operator<<(QDataStream& out, const CategoryBoxInterface::Entry& entry)
{
    entry.write(out);
    return out;
}

QDataStream& operator>>(QDataStream& in, CategoryBoxInterface::Entry& entry)
{
    entry.read(in);
    return in;
}

CategoryBoxInterface::CategoryBoxInterface(QWidget* parent, Qt::WindowFlags flags)
{
    setParent(parent, flags);
}

CategoryBoxInterface::~CategoryBoxInterface() = default;

int CategoryBoxInterface::findOrAddCategory(const QString& name)
{
    for (int i = 0; i < categoryCount(); ++i)
        if (categoryName(i) == name)
            return i;
    return addCategory(name, 0);
}
