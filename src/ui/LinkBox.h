#pragma once

#include <QString>
#include <QWidget>

namespace korvel {

// A link shown whole or, when it does not fit, on one line with its middle
// elided, in the monospaced system font on a rounded card. It takes all the
// width its row leaves it.
class LinkBox : public QWidget {
    Q_OBJECT
public:
    explicit LinkBox(const QString& link, QWidget* parent = nullptr);

    const QString& link() const { return m_link; }
    // What the box shows at its present width.
    QString displayedText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_link;
};

} // namespace korvel
