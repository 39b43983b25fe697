#pragma once

// The data dictionary's own procedures. The dictionary declares no files, so all three have
// nothing to do.
namespace Zentavo_BC0 {

void DctInit();
void DctKill();
void FilesInit();

} // namespace Zentavo_BC0
