#pragma once

class QWidget;

// Assistive technology meets a Window as a frame whose children are the controls that
// carry something to read or to use: lines, boxes, groups, pictures and regions, and
// texts with nothing in them, are left out of its tree.
namespace toolkit {

// Installs the interface for the process; later calls do nothing.
void InstallWindowAccessibility();
// Leaves `control` (a child of a window's top-level widget) out of the window's tree.
void HideFromAssistiveTechnology(QWidget* control);

} // namespace toolkit
