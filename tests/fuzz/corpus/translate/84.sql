BEGIN
 UPDATE tr.log SET texto = :t WHERE id = :id;
 INSERT INTO tr.log VALUES (2, :t);
 COMMIT;
END; 