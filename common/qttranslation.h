#pragma once

#include <QString>

namespace tamberlo {

// Qt's own texts (edit box menus, standard buttons, file dialogs) in
// Chinese, like the rest of the product, whatever the desktop's language.
// Looks beside the program ("translations") first, then in Qt's own
// translation directory. False when no catalogue was found; Qt then keeps
// its English texts. Call once the application object exists.
bool installQtChineseTranslation();

// Where the catalogue was found; empty before a successful install.
QString installedQtTranslation();

} // namespace tamberlo
