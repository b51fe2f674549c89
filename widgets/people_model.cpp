// The register window's list.
#include "widgets/people_model.h"

#include "gui/text_cut.h"
#include "people/people_search.h"
#include "widgets/widget_texts.h"
#include "widgets/work_threads.h"

#include <QCollator>
#include <QDate>
#include <QHash>
#include <QtConcurrent>

#include <algorithm>
#include <iterator>

namespace tormela::widgets {
namespace {

// At most a screenful of a text, never cutting a character in two.
QString shownPart(const QString& text) {
    return gui::shortenedToUnits(text, PeopleModel::CellTextLimit);
}

// Dates of the form DD.MM.YYYY sort by the calendar, before any other text.
QString dateSortKey(const QString& date) {
    const QDate parsed = QDate::fromString(date.trimmed(), QStringLiteral("dd.MM.yyyy"));
    return parsed.isValid() ? u'0' + parsed.toString(QStringLiteral("yyyyMMdd")) : u'1' + date;
}

const QString& columnText(const people::Entry& entry, int column) {
    switch (column) {
    case PeopleModel::NameColumn:
        return entry.person.name;
    case PeopleModel::PatronymicColumn:
        return entry.person.patronymic;
    case PeopleModel::DateColumn:
        return entry.person.date;
    case PeopleModel::NoteColumn:
        return entry.note;
    default:
        return entry.person.surname;
    }
}

// Texts that differ only after this many characters sort as equal, by the order added: a
// sort key grows with its text, and nobody tells people apart by their ten-thousandth letter.
constexpr qsizetype SortedPrefix = 4096;

// Folding, sort keys, sorting and the search's filter go over every person. For 100,000 of
// them they are shared out over the thread pool in slices of this many, the window's thread
// waiting for them: on the window's thread alone they took 100 ms, and a loaded machine
// gives each thread of a program its share. A small register stays on the window's thread.
constexpr std::size_t SliceSize = 8192;

struct Slice {
    std::size_t first, end;
};

std::vector<Slice> slicesOf(std::size_t count) {
    std::vector<Slice> slices;
    for (std::size_t first = 0; first < count; first += SliceSize)
        slices.push_back({first, std::min(count, first + SliceSize)});
    return slices;
}

// Runs work on every item at once and waits for them all; one item stays on this thread.
// The work of an item must write nothing another item reads or writes.
template <typename Item, typename Work> void atOnce(std::vector<Item>& items, const Work& work) {
    if (items.size() == 1)
        work(items.front());
    else if (!items.empty())
        QtConcurrent::blockingMap(&workThreads(), items, work);
}

// std::stable_sort, its slices sorted at once and then merged in pairs: a merge takes the
// left slice's elements first among equals, so the order is the one stable_sort makes.
template <typename Less> void stableSortInSlices(std::vector<int>& order, const Less& less) {
    const auto at = [&](std::size_t index) { return order.begin() + std::ptrdiff_t(index); };
    std::vector<Slice> slices = slicesOf(order.size());
    atOnce(slices,
           [&](const Slice& slice) { std::stable_sort(at(slice.first), at(slice.end), less); });
    struct Merge {
        std::size_t first, middle, end;
    };
    while (slices.size() > 1) {
        std::vector<Merge> merges;
        std::vector<Slice> merged;
        for (std::size_t i = 0; i < slices.size(); i += 2) {
            if (i + 1 == slices.size()) {
                merged.push_back(slices[i]);
                continue;
            }
            merges.push_back({slices[i].first, slices[i].end, slices[i + 1].end});
            merged.push_back({slices[i].first, slices[i + 1].end});
        }
        atOnce(merges, [&](const Merge& merge) {
            std::inplace_merge(at(merge.first), at(merge.middle), at(merge.end), less);
        });
        slices = std::move(merged);
    }
}

} // namespace

PeopleModel::PeopleModel(std::function<bool(qint64, const QString&)> saveNote, QObject* parent)
    : QAbstractTableModel(parent), m_saveNote(std::move(saveNote)), m_keys(ColumnCount) {}

PeopleModel::~PeopleModel() {
    m_folding.waitForFinished();
}

void PeopleModel::setEntries(QList<people::Entry> entries) {
    beginResetModel();
    m_folding.waitForFinished(); // it reads m_all
    m_all = std::move(entries);
    m_searchTexts.assign(std::size_t(m_all.size()), QString());
    for (auto& keys : m_keys)
        keys.clear();
    makeOrder();
    // The first paint does not search: a large register is folded for the search while the
    // window's thread sizes the columns and paints, and a key waits for what is left.
    const auto fold = [this](QString& text) {
        const auto i = qsizetype(&text - m_searchTexts.data());
        text = people::searchText(std::as_const(m_all)[i].person);
    };
    if (m_searchTexts.size() <= SliceSize)
        std::for_each(m_searchTexts.begin(), m_searchTexts.end(), fold);
    else
        m_folding = QtConcurrent::map(&workThreads(), m_searchTexts, fold);
    filterShown();
    endResetModel();
}

const std::vector<QString>& PeopleModel::searchTexts() {
    m_folding.waitForFinished();
    return m_searchTexts;
}

void PeopleModel::setQuery(const QString& query) {
    QStringList words = people::searchWords(query);
    if (words == m_words)
        return;
    beginResetModel();
    m_words = std::move(words);
    filterShown();
    endResetModel();
}

void PeopleModel::updateEntry(const people::Entry& changed) {
    searchTexts(); // the folding reads m_all
    for (qsizetype i = 0; i < m_all.size(); ++i) {
        if (m_all[i].id != changed.id)
            continue;
        m_all[i] = changed;
        m_searchTexts[std::size_t(i)] = people::searchText(changed.person);
        for (int column : {int(NoteColumn), int(ChangedColumn)})
            m_keys[std::size_t(column)].clear(); // made again at the next sorting
        if (const auto row = rowOf(changed.id))
            emit dataChanged(index(*row, 0), index(*row, ColumnCount - 1));
    }
}

std::optional<int> PeopleModel::rowOf(qint64 id) const {
    for (std::size_t row = 0; row < m_shown.size(); ++row)
        if (m_all[m_shown[row]].id == id)
            return int(row);
    return std::nullopt;
}

const std::vector<QCollatorSortKey>& PeopleModel::textKeys(int column) {
    std::vector<QCollatorSortKey>& keys = m_keys[std::size_t(column)];
    if (keys.empty() && !m_all.isEmpty()) {
        std::vector<Slice> slices = slicesOf(std::size_t(m_all.size()));
        std::vector<std::vector<QCollatorSortKey>> parts(slices.size());
        const QList<people::Entry>& all = m_all;
        atOnce(slices, [&](const Slice& slice) {
            // A collator of its own: one is not to be used by two threads at once.
            QCollator collator;
            collator.setCaseSensitivity(Qt::CaseInsensitive);
            std::vector<QCollatorSortKey>& part = parts[slice.first / SliceSize];
            part.reserve(slice.end - slice.first);
            for (std::size_t i = slice.first; i < slice.end; ++i) {
                const QString& text = columnText(all[qsizetype(i)], column);
                part.push_back(collator.sortKey(column == DateColumn
                                                    ? dateSortKey(text.left(SortedPrefix))
                                                    : text.left(SortedPrefix)));
            }
        });
        keys.reserve(std::size_t(m_all.size()));
        for (std::vector<QCollatorSortKey>& part : parts)
            keys.insert(keys.end(), std::make_move_iterator(part.begin()),
                        std::make_move_iterator(part.end()));
    }
    return keys;
}

void PeopleModel::makeOrder() {
    m_order.resize(std::size_t(m_all.size()));
    for (std::size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = int(i);
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    if (m_sortColumn == ChangedColumn) {
        const QList<people::Entry>& all = m_all;
        stableSortInSlices(m_order, [&](int a, int b) {
            const qint64 left = all[a].changed.toMSecsSinceEpoch();
            const qint64 right = all[b].changed.toMSecsSinceEpoch();
            return descending ? right < left : left < right;
        });
        return;
    }
    const std::vector<QCollatorSortKey>& keys = textKeys(m_sortColumn);
    stableSortInSlices(m_order, [&](int a, int b) {
        const int compared = keys[std::size_t(a)].compare(keys[std::size_t(b)]);
        return descending ? compared > 0 : compared < 0;
    });
}

void PeopleModel::filterShown() {
    m_shown.clear();
    if (m_words.isEmpty()) {
        m_shown = m_order;
        return;
    }
    const std::vector<QString>& texts = searchTexts();
    std::vector<char> found(m_order.size());
    std::vector<Slice> slices = slicesOf(m_order.size());
    atOnce(slices, [&](const Slice& slice) {
        for (std::size_t i = slice.first; i < slice.end; ++i)
            found[i] = people::containsWords(texts[std::size_t(m_order[i])], m_words);
    });
    for (std::size_t i = 0; i < m_order.size(); ++i)
        if (found[i])
            m_shown.push_back(m_order[i]);
}

void PeopleModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= ColumnCount)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The selection and the current row follow their people.
    const QModelIndexList before = persistentIndexList();
    std::vector<qint64> ids;
    ids.reserve(std::size_t(before.size()));
    for (const QModelIndex& index : before)
        ids.push_back(std::as_const(m_all)[m_shown[std::size_t(index.row())]].id);
    m_sortColumn = column;
    m_sortOrder = order;
    makeOrder();
    filterShown();
    if (!before.isEmpty()) {
        QHash<qint64, int> rows;
        rows.reserve(qsizetype(m_shown.size()));
        for (std::size_t row = 0; row < m_shown.size(); ++row)
            rows.insert(std::as_const(m_all)[m_shown[row]].id, int(row));
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            after.append(index(rows.value(ids[std::size_t(i)]), before[i].column()));
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int PeopleModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_shown.size());
}

int PeopleModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PeopleModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const people::Entry& entry = this->entry(index.row());
    if (role == IdRole)
        return entry.id;
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole)
        return {};
    if (index.column() == ChangedColumn)
        // Numbers, as the program writes dates, whatever the system's language.
        return entry.changed.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    const QString& text = columnText(entry, index.column());
    // The editor gets the whole note.
    return role == Qt::EditRole ? text : shownPart(text);
}

QVariant PeopleModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case SurnameColumn:
        return texts::surnameColumn();
    case NameColumn:
        return texts::nameColumn();
    case PatronymicColumn:
        return texts::patronymicColumn();
    case DateColumn:
        return texts::dateColumn();
    case NoteColumn:
        return texts::noteColumn();
    case ChangedColumn:
        return texts::changedColumn();
    }
    return {};
}

Qt::ItemFlags PeopleModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (m_editable && index.column() == NoteColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool PeopleModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != NoteColumn || index.row() >= rowCount())
        return false;
    const QString note = value.toString();
    if (note == entry(index.row()).note)
        return true;
    return m_saveNote(entry(index.row()).id, note);
}

} // namespace tormela::widgets
