-- An employee may change the tares of a product only with this permission.
ALTER TABLE torel_rh.funcionario
  ADD COLUMN permite_alterar_tara_produto numeric(1) NOT NULL DEFAULT 0;
