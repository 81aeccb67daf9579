// The main window's status bar: five panels of fixed width, panel 0 drawn by its owner.
#pragma once

#include <QStatusBar>
#include <QString>
#include <array>
#include <functional>

class TStatusBar : public QStatusBar {
    Q_OBJECT
  public:
    static constexpr int kPanelCount = 5;
    static constexpr int kHeight = 30;
    static constexpr std::array<int, kPanelCount> kPanelWidths = {100, 100, 100, 300, 50};

    explicit TStatusBar(QWidget* parent);

    // Repaints only when the text changes.
    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;
    QRect panelRect(int panel) const;

    // OnDrawPanel: draws the owner-drawn panel (panel 0).
    std::function<void(QPainter&, int, const QRect&)> OnDrawPanel;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::array<QString, kPanelCount> texts_;
};
