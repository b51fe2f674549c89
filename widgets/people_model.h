// The register window's list: every person read, the ones the search finds, in the order of
// the sorted column. Made for a register of 100,000 people: each person's texts are folded for
// the search once when read (beside the first paint), each column's sort keys made once when it
// is first sorted by, and a cell shows at most a screenful of a long text.
#pragma once

#include "people/person.h"

#include <QAbstractTableModel>
#include <QCollatorSortKey>
#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tormela::widgets {

class PeopleModel : public QAbstractTableModel {
public:
    enum Column {
        SurnameColumn,
        NameColumn,
        PatronymicColumn,
        DateColumn,
        NoteColumn,
        ChangedColumn,
        ColumnCount
    };
    static constexpr int IdRole = Qt::UserRole + 1;
    // The most of a text a cell or its tooltip shows: wider than any screen, however narrow
    // its letters, and short enough to lay out at once.
    static constexpr qsizetype CellTextLimit = 1000;

    // saveNote writes a note edited in place; true when it was kept.
    PeopleModel(std::function<bool(qint64, const QString&)> saveNote, QObject* parent);
    ~PeopleModel() override;

    // Everyone as read, in the order they were added; the search and the sorting stay.
    void setEntries(QList<people::Entry> entries);
    // Shows only the people the search finds.
    void setQuery(const QString& query);
    void setEditable(bool editable) { m_editable = editable; }
    // The note and changed time of a person after an edit; the row stays where it is.
    void updateEntry(const people::Entry& changed);

    int allCount() const { return int(m_all.size()); }
    const people::Entry& entry(int row) const { return m_all[m_shown[std::size_t(row)]]; }
    std::optional<int> rowOf(qint64 id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // Stable: people equal in the column stay in the order they were added, either way.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    void makeOrder();   // m_order from the sort column's keys
    void filterShown(); // m_shown from m_order and the query
    const std::vector<QCollatorSortKey>& textKeys(int column);
    const std::vector<QString>& searchTexts(); // once folded

    std::function<bool(qint64, const QString&)> m_saveNote;
    QList<people::Entry> m_all;
    std::vector<QString> m_searchTexts;                // folded, one per person
    QFuture<void> m_folding;                           // of m_searchTexts, from m_all
    std::vector<std::vector<QCollatorSortKey>> m_keys; // per column, made when first sorted
    std::vector<int> m_order;                          // m_all's indices, sorted
    std::vector<int> m_shown;                          // those the query finds, in order
    QStringList m_words;                               // of the query
    int m_sortColumn = SurnameColumn;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_editable = true;
};

} // namespace tormela::widgets
