#include "document/Scene.h"

#include "document/BoxGeometry.h"

#include <cmath>
#include <utility>

namespace korvel {

Scene::Scene(QObject* parent)
    : QObject(parent)
{
}

void Scene::changed()
{
    m_indexValid = false;
    emit elementsChanged();
}

void Scene::edited(const QList<qsizetype>& indices, bool sameIds)
{
    if (!sameIds) {
        changed();
        return;
    }
    // The id map stays valid: no element moved and no id changed.
    emit elementsEdited(indices);
    emit elementsChanged();
}

void Scene::setElements(const QList<KorvelElement>& elements)
{
    const bool same = m_elements.isSharedWith(elements) || m_elements == elements;
    m_elements = elements;
    if (!same)
        changed();
}

QList<KorvelElement> Scene::nonDeletedElements() const
{
    QList<KorvelElement> result;
    result.reserve(m_elements.size());
    for (const KorvelElement& e : m_elements)
        if (!e.isDeleted)
            result.append(e);
    return result;
}

void Scene::addElement(const KorvelElement& element)
{
    m_elements.append(element);
    changed();
}

void Scene::updateElement(const KorvelElement& element)
{
    const qsizetype i = indexOf(element.id);
    if (i < 0)
        return;
    editElements({i}, [&](KorvelElement& e) { e = element; });
}

void Scene::deleteElement(const QString& id)
{
    const qsizetype i = indexOf(id);
    if (i < 0)
        return;
    editElements({i}, [](KorvelElement& e) { e.isDeleted = true; });
}

void Scene::removeElement(const QString& id)
{
    m_elements.removeIf([&](const KorvelElement& e) { return e.id == id; });
    changed();
}

std::optional<KorvelElement> Scene::getElement(const QString& id) const
{
    const qsizetype i = indexOf(id);
    if (i < 0)
        return std::nullopt;
    return m_elements[i];
}

void Scene::moveToFront(const QString& id)
{
    const qsizetype i = indexOf(id);
    if (i < 0)
        return;
    KorvelElement e = m_elements.takeAt(i);
    changed();
    m_elements.append(std::move(e));
    changed();
}

void Scene::moveToBack(const QString& id)
{
    const qsizetype i = indexOf(id);
    if (i < 0)
        return;
    KorvelElement e = m_elements.takeAt(i);
    changed();
    m_elements.prepend(std::move(e));
    changed();
}

void Scene::moveForward(const QString& id)
{
    const qsizetype i = indexOf(id);
    if (i < 0 || i >= m_elements.size() - 1)
        return;
    m_elements.swapItemsAt(i, i + 1);
    changed();
}

void Scene::moveBackward(const QString& id)
{
    const qsizetype i = indexOf(id);
    if (i <= 0)
        return;
    m_elements.swapItemsAt(i, i - 1);
    changed();
}

QList<KorvelElement> Scene::elementsIn(const QRectF& rect) const
{
    const QRectF area = normalizedRect(rect.x(), rect.y(), rect.width(), rect.height());
    QList<KorvelElement> result;
    for (const KorvelElement& e : m_elements)
        if (!e.isDeleted && rectsMeet(normalizedBox(e), area))
            result.append(e);
    return result;
}

QList<KorvelElement> Scene::visibleElements(const QRectF& bounds, double zoom, QPointF scrollOffset) const
{
    const double w = std::abs(bounds.width());
    const double h = std::abs(bounds.height());
    return elementsIn(QRectF(-scrollOffset.x(), -scrollOffset.y(), w / zoom, h / zoom));
}

qsizetype Scene::indexOf(const QString& id) const
{
    if (!m_indexValid) {
        m_index.clear();
        m_index.reserve(m_elements.size());
        // Walking down lets the lowest index of a duplicated id win.
        for (qsizetype i = m_elements.size() - 1; i >= 0; --i)
            m_index.insert(m_elements[i].id, i);
        m_indexValid = true;
    }
    return m_index.value(id, -1);
}

} // namespace korvel
