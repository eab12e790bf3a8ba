#pragma once

#include "document/KorvelElement.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <optional>
#include <utility>
#include <vector>

namespace korvel {

// The drawing one window edits: its elements in stacking order (index 0 at
// the bottom), soft-deleted ones included. Lookups by id find the first match.
class Scene : public QObject {
    Q_OBJECT
public:
    explicit Scene(QObject* parent = nullptr);

    const QList<KorvelElement>& elements() const { return m_elements; }
    // Replaces the whole list; notifies only when it differs.
    void setElements(const QList<KorvelElement>& elements);

    // Edits the stored list in place and always notifies.
    template <typename Edit>
    void mutateElements(Edit&& edit)
    {
        edit(m_elements);
        changed();
    }
    // Edits the element at `index` in place and always notifies.
    template <typename Edit>
    void mutateElement(qsizetype index, Edit&& edit)
    {
        editElements({index}, std::forward<Edit>(edit));
    }
    // Calls `edit` on each element at `indices` and always notifies, once.
    // Observers learn which elements changed, so a drag step costs what it
    // moves, not what the drawing holds.
    template <typename Edit>
    void editElements(const QList<qsizetype>& indices, Edit&& edit)
    {
        bool sameIds = true;
        bool moved = false;
        for (const qsizetype i : indices) {
            const QString id = m_elements[i].id;
            const Placement before = Placement::of(m_elements[i]);
            edit(m_elements[i]);
            sameIds = sameIds && m_elements[i].id == id;
            moved = moved || !(Placement::of(m_elements[i]) == before);
        }
        edited(indices, sameIds, moved);
    }

    QList<KorvelElement> nonDeletedElements() const;
    void addElement(const KorvelElement& element);
    void updateElement(const KorvelElement& element);
    void deleteElement(const QString& id);
    void removeElement(const QString& id);
    std::optional<KorvelElement> getElement(const QString& id) const;

    void moveToFront(const QString& id);
    void moveToBack(const QString& id);
    void moveForward(const QString& id);
    void moveBackward(const QString& id);

    // The non-deleted elements whose box meets `rect`.
    QList<KorvelElement> elementsIn(const QRectF& rect) const;
    // The non-deleted elements whose box meets the world area that a view of
    // `bounds`' size shows at `zoom` and `scrollOffset`, in stacking order.
    QList<KorvelElement> visibleElements(const QRectF& bounds, double zoom, QPointF scrollOffset) const;

    // Index of the first element with `id`, or -1. Backed by a map that is
    // rebuilt lazily after a change, so loops can look ids up cheaply.
    qsizetype indexOf(const QString& id) const;
    // Whether two elements bear one id.
    bool hasRepeatedIds() const;
    // The indices of every element whose id is in `ids`, ascending; costs
    // what `ids` holds rather than what the drawing holds while no id
    // repeats. The last answer is kept until the list changes otherwise
    // than by edits in place, so asking again for the same set is free.
    QList<qsizetype> indicesOf(const QSet<QString>& ids) const;

    // A moment in the list's life, to ask later what changed after it.
    struct EditMark {
        quint64 era = 0;
        quint64 edits = 0;
    };
    EditMark editMark() const { return {m_era, m_edits}; }
    // The indices of the elements edited in place since `mark`, ascending;
    // every other element is as it was then. Nothing when the scene cannot
    // say: since then the list was replaced, grew, shrank or was reordered,
    // an edit changed an id, or `mark` is another scene's.
    std::optional<QList<qsizetype>> editedSince(const EditMark& mark) const;
    // Whether an element may have moved, been resized, deleted or restored
    // since `mark`; false only when every change since then was an edit in
    // place that kept each element's box and deleted flag, as a restyle does.
    bool movedSince(const EditMark& mark) const;

signals:
    // Every change of the elements.
    void elementsChanged();
    // Sent just before elementsChanged when the change only edited the
    // elements at `indices` in place: the list kept its length, order and
    // ids. Observers that keep something per element update only those.
    void elementsEdited(const QList<qsizetype>& indices);

private:
    // An element's box and deleted flag, compared exactly.
    struct Placement {
        double x, y, width, height;
        bool deleted;

        static Placement of(const KorvelElement& e) { return {e.x, e.y, e.width, e.height, e.isDeleted}; }
        bool operator==(const Placement&) const = default;
    };

    void changed();
    void edited(const QList<qsizetype>& indices, bool sameIds, bool moved);
    void ensureIndex() const;

    QList<KorvelElement> m_elements;
    mutable QHash<QString, qsizetype> m_index;
    mutable bool m_indexValid = false;
    // indicesOf's last answer and the era it holds in (0: none).
    mutable QSet<QString> m_askedIds;
    mutable QList<qsizetype> m_askedIndices;
    mutable quint64 m_askedEra = 0;
    // Every change that is not an edit in place starts a new era, and eras
    // are never reused by any scene, so a mark of an older era (or of
    // another scene) answers nothing. Within an era the edits are counted
    // and each index keeps the count of its last edit: asking what changed
    // costs a pass over plain numbers, never a comparison of elements.
    quint64 m_era;
    quint64 m_edits = 0;
    std::vector<quint64> m_editedAt;
    // The recent edits in order, each index with its edit's count, holding
    // every edit after m_loggedAfter: a mark that recent is answered from
    // the few it names, not a pass over the whole drawing. Bounded by a
    // share of the drawing, past which the pass costs no more.
    std::vector<std::pair<quint64, qsizetype>> m_editLog;
    quint64 m_loggedAfter = 0;
    // The count of the last edit in place that moved an element.
    quint64 m_lastMove = 0;
};

} // namespace korvel
