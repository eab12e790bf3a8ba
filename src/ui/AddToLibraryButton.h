#pragma once

#include <QAbstractButton>

namespace korvel {

// The "Add to library" button at the foot of the Style tab: a bookmark and
// the title, centred across its width. The library of reusable shapes does
// not exist yet, so pressing it changes nothing.
class AddToLibraryButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit AddToLibraryButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace korvel
