#pragma once

#include "editor/PropertyEdits.h"

#include <QList>
#include <QWidget>
#include <utility>

class QCheckBox;
class QLabel;
class QStackedWidget;

namespace korvel {

class AppState;
class Color;
class ContinuousSlider;
class History;
class PillButton;
class PropertiesTabBar;
class Scene;
class SwatchButton;

// The column beside the canvas. Its Style tab sets the style the editor gives
// new elements and, at the same time, the style of every selected element
// (each press one undo step); it also moves the selected elements up and down
// the stacking order. Its Arrange tab sets the canvas background and the
// grid. Every mark shows the editor's default, never the selection's style.
//
// Controls are named for tests and tools: "stroke:<colour>", "fill:<colour>",
// "canvas:<colour>", "width:thin" / "medium" / "thick", "style:solid" /
// "dashed" / "dotted", "layer:toFront" / "forward" / "backward" / "toBack",
// "opacity", "opacityText", "showGrid", "addColor", "addToLibrary".
class PropertiesPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 250;

    PropertiesPanel(AppState& appState, Scene& scene, History& history, QWidget* parent = nullptr);

    // 0 for Style, 1 for Arrange.
    int selectedTab() const;

protected:
    // Shown anew, the panel starts on the Style tab.
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void selectTab(int tab);
    QWidget* styleTab();
    QWidget* arrangeTab();
    QWidget* sectionView(const QString& title, QWidget* content, int leftInset);
    QWidget* sectionDivider();
    QWidget* swatchRow(const QString& prefix, bool fill);
    QWidget* widthPills();
    QWidget* stylePills();
    QWidget* opacityRow();
    QWidget* layerButtons();
    QWidget* canvasSwatches();
    QLabel* themedLabel(const QString& text, const QFont& font, const Color& color);
    void applyTextColors();
    void refreshMarks();

    AppState& m_appState;
    PropertyEdits m_edits;
    PropertiesTabBar* m_tabBar;
    QStackedWidget* m_tabs;
    QList<SwatchButton*> m_strokeSwatches;
    QList<SwatchButton*> m_fillSwatches;
    QList<SwatchButton*> m_canvasSwatches;
    QList<std::pair<double, PillButton*>> m_widthPills;
    QList<std::pair<StrokeStyle, PillButton*>> m_stylePills;
    ContinuousSlider* m_opacity = nullptr;
    QLabel* m_opacityText = nullptr;
    QCheckBox* m_showGrid = nullptr;
    QList<std::pair<QLabel*, const Color*>> m_themedLabels;
};

} // namespace korvel
