/*
 * Wraps one publishing call so that every failure becomes a single rtl::Exception with a fixed
 * prefix. Any warning the log left is shown only after the shared database commits, or at once
 * when there is no shared database.
 */
#include "integration/Webhooks.Publicacao.h"

#include <exception>

#include "integration/Webhooks.API.Conn.h"
#include "platform/db/database.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/dialogs.h"

namespace integration {

void ExigePublicacao(const std::function<rtl::String()>& publica, const rtl::String& separador) {
    const rtl::String prefixo = "Erro ao comunicar com o WebHooks " + separador;
    // Called once before publishing, with its result dropped. The call after a successful
    // publication is the one whose text is shown.
    TomaAvisoDoLog();
    try {
        const rtl::String resultado = publica();
        // A refusal text is thrown here so that the catch below gives it the same prefix as any
        // other failure.
        if (resultado != "OK") throw rtl::Exception(resultado);
    } catch (const rtl::Exception& e) {
        throw rtl::Exception(prefixo + e.Message);
    } catch (const std::exception& e) {
        // Standard exceptions get the same prefix, so callers only ever see rtl::Exception.
        throw rtl::Exception(prefixo + e.what());
    }
    // Told once the save is stored: only then is "saved" true.
    const rtl::String aviso = TomaAvisoDoLog();
    if (aviso.empty()) return;
    auto avisa = [aviso] { ui::MessageDlg(aviso, ui::mtWarning, ui::TMsgDlgButtons{ui::mbOK}, 0); };
    // Without a shared database there is no commit to wait for, so the warning is shown at once.
    if (db::TDatabase* compartilhada = db::TDatabase::FindDatabase("Data_Base"))
        compartilhada->AfterCommit(avisa);
    else
        avisa();
}

}  // namespace integration
