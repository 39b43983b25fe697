#pragma once

// Assistive technology sees every EntryControl as an editable text whose value and text are
// the field's spoken text (EntryControl::SpokenText): the shown text, or the phrase that
// stands for it. Offsets, the caret and the selection follow the field while it speaks its
// own text; while a phrase stands for it, the phrase is selected whole or not at all.
namespace toolkit {

// Installs the interface for the process; later calls do nothing.
void InstallEntryAccessibility();

} // namespace toolkit
