#pragma once

// The keyboard as the users know it from Windows, for every window of the process at once: Return
// or Enter on a focused push button, tool button or group header presses that button, not the
// window's default one (Space already does). Check boxes and radio buttons keep Return for the
// window's default button. Esc stays with the windows (a dialog answers its cancelling button). A
// scroll area that frames controls takes no Tab stop of its own (it would show no focus); its
// controls do.
//
// Installed once on the application object: by the dialog kit's start, by the module's own forms
// and, for any program that links the kit, when its application object is built. Installing again
// does nothing.
void InstalaTecladoKit();
