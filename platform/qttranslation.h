#pragma once

// Qt's own dialogs and buttons (the input box's OK and Cancel, the file and
// folder choosers, the print dialog) speak the program's language, Japanese,
// whatever the user's locale: both programs put Qt's Japanese translation in
// force at start, from Qt's translations folder. Nothing else of the program
// goes through a translation; its texts are Japanese as written.
namespace QtTranslation {

// Installs Qt's Japanese translation into the running application, once;
// false when Qt's translations folder holds none (the dialogs then stay as Qt
// wrote them).
bool installJapanese();

} // namespace QtTranslation
