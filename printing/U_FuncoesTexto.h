#pragma once
// Routines that prepare texts for a character page: right-aligning in a
// fixed width, trimming blanks, repeating a character, and replacing accented
// and special characters by plain letters. Lengths count characters; a blank
// is the space character only.

#include "platform/rtl/rtl.h"

namespace printing {

using rtl::String;

// Blanks for the width less the length of the text as given, then the text
// trimmed of its blanks (a text carrying blanks of its own ends up shorter).
String AlinhaDireita(String texto, int largura);
String TiraEspacos(const String& texto);
String TiraEspacosEsquerda(const String& texto);
String TiraEspacosDireita(const String& texto);
// Count copies of the character (a UTF-8 sequence); "" for a count below 1.
String ReplicaCaractere(const String& caractere, int quantidade);
// Each accented or special character replaced by its plain letter (or a
// blank); every other character kept.
String TiraAcentos(const String& texto);

}  // namespace printing
