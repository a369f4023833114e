// The hooks through which lower units reach the document's own classes:
// generated ::before and ::after elements, text runs made by SetInnerText and
// the @font-face registry the native container substitutes web fonts from.
#pragma once

namespace lumora {

// Sets each hook that is still unset; every document calls it when made.
void InstallDocumentHooks();

}  // namespace lumora
