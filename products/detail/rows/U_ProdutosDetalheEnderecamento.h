#pragma once
// TF_ProdutosDetalheEnderecamento: the stock row of a product's material in
// one warehouse of a company the user may work in: its address there, unit,
// limits, identification and class. The warehouse of a stored row never
// changes.

#include "framework/C_DetailGrid2.h"
#include "platform/db/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "products/detail/U_ProdutosDetalheFilhas.h"

namespace products {

class TF_ProdutosDetalheEnderecamento : public framework::TF_DetailGrid2 {
public:
    // DADOS: the detail window's data source of the stock rows.
    TF_ProdutosDetalheEnderecamento(rtl::TComponent* owner, db::TDataSource* dados);
    const char* ClassName() const override { return "TF_ProdutosDetalheEnderecamento"; }

    ui::TDBEdit* DBEdit1;  // CODIGO_ALMOXARIFADO
    ui::TSpeedButton* b_almoxarifado;
    ui::TDBText* DBText_Nome;
    ui::TDBEdit* DBEdit2;  // ENDERECAMENTO
    ui::TSpeedButton* b_endereco;
    ui::TDBEdit* DBEdit3;  // CODIGO_UNIDADE_MEDIDA
    ui::TSpeedButton* b_unidade;
    ui::TDBText* DBText_Unidade;
    ui::TDBEdit* DBEdit4;          // ESTOQUE_MINIMO
    ui::TDBEdit* DBEdit5;          // ESTOQUE_MAXIMO
    ui::TDBCheckBox* DBCheckBox1;  // ATIVO
    ui::TDBEdit* DBEdit6;          // CODIGO_IDENTIFICACAO
    ui::TSpeedButton* b_identificacao;
    ui::TDBText* DBText_Identificacao;
    ui::TDBComboBox* DBComboBox1;  // XYZ

    // A new row starts at the warehouse; a stored one at its address, its
    // warehouse locked.
    void FormShow(rtl::TComponent* Sender) override;
    // Saves and closes, then reads the stock rows again, with their joined
    // names and permission.
    void B_GravaClick(rtl::TComponent* Sender) override;
    void b_almoxarifadoClick(rtl::TComponent* Sender);
    void DBEdit1Exit(rtl::TComponent* Sender);
    // Refused without a warehouse: the addresses are those of the row's
    // warehouse.
    void b_enderecoClick(rtl::TComponent* Sender);
    void DBEdit2Exit(rtl::TComponent* Sender);
    void b_unidadeClick(rtl::TComponent* Sender);
    void DBEdit3Exit(rtl::TComponent* Sender);
    void b_identificacaoClick(rtl::TComponent* Sender);
    void DBEdit6Exit(rtl::TComponent* Sender);
};

extern TF_ProdutosDetalheEnderecamento* F_ProdutosDetalheEnderecamento;

// The stock rows of the product's material ("Estoque").
extern const TTabelaFilha kEstoque;

// The unit search of the material's child-row windows.
extern const char* const kPesquisaUnidade;
// The unit's description into FIELD of the window's row, from its code in
// CODIGO.
void DescricaoUnidade(framework::TF_DetailGrid2* janela, const char* codigo, const char* field);

}  // namespace products
