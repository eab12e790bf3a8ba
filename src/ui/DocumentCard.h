#pragma once

#include "editor/DocumentMeta.h"

#include <QWidget>

namespace korvel {

// One drawing of the library grid: a thumbnail with the drawing's icon in its
// card colour (and a heart for a favourite outside the trash), the name and
// how long ago it was modified. A double click asks to open it, except in
// the trash.
class DocumentCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 176;

    DocumentCard(const DocumentMeta& doc, bool inTrash, const QString& dateText, QWidget* parent = nullptr);

    const DocumentMeta& document() const { return m_doc; }
    bool inTrash() const { return m_inTrash; }
    const QString& dateText() const { return m_dateText; }
    bool showsHeart() const { return m_doc.isFavorite && !m_inTrash; }

signals:
    void openRequested(const korvel::DocumentMeta& doc);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    DocumentMeta m_doc;
    bool m_inTrash;
    QString m_dateText;
};

} // namespace korvel
