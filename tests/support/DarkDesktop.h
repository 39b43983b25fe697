#pragma once

#include <QApplication>
#include <QColor>
#include <QPalette>

// A dark desktop theme for as long as the object lives: light text on dark faces in every
// role, as a dark colour scheme sets it on the application. The previous palette comes
// back on destruction.
class DarkDesktop {
public:
    DarkDesktop() : saved_(QApplication::palette()) {
        QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x2A, 0x2A, 0x2A));
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText,
              QPalette::HighlightedText, QPalette::ToolTipText}) {
            dark.setColor(role, QColor(0xF0, 0xF0, 0xF0));
        }
        dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
        dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
        QApplication::setPalette(dark);
    }
    ~DarkDesktop() { QApplication::setPalette(saved_); }
    DarkDesktop(const DarkDesktop&) = delete;
    DarkDesktop& operator=(const DarkDesktop&) = delete;

private:
    QPalette saved_;
};
