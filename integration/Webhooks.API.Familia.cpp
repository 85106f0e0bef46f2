/*
 * Builds the data module that publishes one product family. Its single query reads a family's code
 * and name by :codigo_familia. Post_Familia hands that query to Publica, together with its
 * parameter name, the resource name "Familia" and a not-found text. Each time the query is about
 * to open, its BeforeOpen handler checks the shared "Data_Base" connection.
 */
#include "integration/Webhooks.API.Familia.h"

namespace integration {

TFamilia* Familia = nullptr;

TFamilia::TFamilia(rtl::TComponent* owner) : ui::TDataModule(owner) {
    SetName("Familia");
    TFamilia_ = new db::TQuery(this);
    TFamilia_->SetName("TFamilia");
    TFamilia_->DatabaseName = "Data_Base";
    TFamilia_->SQL.SetText(
        "select f.codigo_familia codigo_familia,\n"
        "       f.nome           descricao\n"
        "  from torel_mat.familia f\n"
        " where f.codigo_familia = :codigo_familia");
    // The check runs before every open, so the query cannot be opened while "Data_Base" is unknown
    // or disconnected.
    TFamilia_->BeforeOpen = [](db::TDataSet*) {
        db::TDatabase* compartilhada = db::TDatabase::FindDatabase("Data_Base");
        if (!compartilhada || !compartilhada->Connected()) throw rtl::Exception("Data Base Não Conectado");
    };
}

String TFamilia::Post_Familia(const String& Aid_Familia, const String& AOperacao, const String& AJsonRetorno) {
    // The second field repeats the SQL's parameter name. The last field is empty here, while the
    // new-product publication fills it.
    return Publica({TFamilia_, "codigo_familia", "Familia", "Familia não foi encontrada, Verifique.", ""}, Aid_Familia,
                   AOperacao, AJsonRetorno);
}

}  // namespace integration
