#pragma once
// A real web service on 127.0.0.1 for the integration client's tests: it
// records every request it gets and answers with the status and body the
// test gives. Over HTTPS it presents a certificate of a test authority made
// when the program runs (or, for the untrusted case, a self-signed one).

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/products/products_fixture.h"

namespace testsupport {

struct TRecebido {
    std::string method, path, body;
    httplib::Headers headers;
    std::string Header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

// The test authority and two server certificates, made once per program:
// "trusted" signed by the authority for 127.0.0.1, "untrusted" self-signed.
struct TCertificados {
    std::string pasta, ca, chave, certificado, chaveEstranha, certificadoEstranho;
    static const TCertificados& Get() {
        static TCertificados c = Make();
        // Every test case is a program of its own: the folder goes with it.
        static const struct TRemoveAoSair {
            std::string pasta;
            ~TRemoveAoSair() {
                std::error_code e;
                std::filesystem::remove_all(pasta, e);
            }
        } remove{c.pasta};
        return c;
    }

private:
    static TCertificados Make() {
        TCertificados c;
        c.pasta = (std::filesystem::temp_directory_path() / ("torel-ca-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(c.pasta);
        const std::string p = c.pasta + "/";
        std::ofstream(p + "san.ext") << "subjectAltName=IP:127.0.0.1\n";
        const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        const std::string cmd =
            "(cd " + c.pasta + " && openssl req -x509" + ec + " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Torel Test CA'" +
            " && openssl req" + ec + " -keyout srv.key -out srv.csr -subj '/CN=127.0.0.1'" +
            " && openssl x509 -req -in srv.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out srv.pem -days 2 -extfile san.ext" +
            " && openssl req -x509" + ec + " -keyout other.key -out other.pem -days 2 -subj '/CN=127.0.0.1'" +
            " -addext subjectAltName=IP:127.0.0.1) > /dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) throw std::runtime_error("openssl could not make the test certificates");
        c.ca = p + "ca.pem";
        c.chave = p + "srv.key";
        c.certificado = p + "srv.pem";
        c.chaveEstranha = p + "other.key";
        c.certificadoEstranho = p + "other.pem";
        return c;
    }
};

// A server of the test's on 127.0.0.1, answering on a thread of its own
// from Inicia until Para (or its end). A subclass sets its routes on
// Servidor(), then calls Inicia; it calls Para first thing in its own
// destructor, so that no call is answered with its members gone.
class TServidorLocal {
public:
    TServidorLocal(const TServidorLocal&) = delete;
    TServidorLocal& operator=(const TServidorLocal&) = delete;
    int Porta() const { return port_; }

protected:
    explicit TServidorLocal(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : server_(std::move(server)) {}
    ~TServidorLocal() { Para(); }
    httplib::Server& Servidor() { return *server_; }
    void Inicia() {
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] {
            server_->listen_after_bind();
            terminou_ = true;
        });
    }
    // The server takes a stop only once its thread listens: one asked
    // before that is lost, and the thread would listen for ever.
    void Para() {
        if (!thread_.joinable()) return;
        while (!server_->is_running() && !terminou_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        server_->stop();
        thread_.join();
    }

private:
    std::unique_ptr<httplib::Server> server_;
    int port_ = 0;
    std::atomic<bool> terminou_{false};
    std::thread thread_;
};

class TWebService : public TServidorLocal {
public:
    enum class TTipo { Http, Https, HttpsEstranho };
    explicit TWebService(TTipo tipo = TTipo::Http) : TServidorLocal(NovoServidor(tipo)), tipo_(tipo) {
        auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            std::function<void()> antes;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                recebidos_.push_back({req.method, req.path, req.body, req.headers});
                antes = antes_;
            }
            // The call is held while this runs: the client waits for the answer.
            if (antes) antes();
            std::lock_guard<std::mutex> lock(mutex_);
            res.status = status_;
            if (!destino_.empty()) res.set_header("Location", destino_);
            if (cortado_) {
                // The start of the body in a chunk, then the connection ends
                // without the last chunk.
                res.set_chunked_content_provider(conteudo_, [corpo = corpo_](size_t offset, httplib::DataSink& sink) {
                    if (offset == 0) sink.write(corpo.data(), corpo.size());
                    return offset == 0;
                });
                return;
            }
            if (tamanho_ == 0) {
                res.set_content(corpo_, conteudo_);
                return;
            }
            // A long answer is made as it goes out: the body repeated up
            // to the length, counted as the client takes it.
            res.set_content_provider(tamanho_, conteudo_,
                                     [this, corpo = corpo_, pedaco = std::string()](
                                         size_t offset, size_t length, httplib::DataSink& sink) mutable {
                                         pedaco.resize(std::min<size_t>(length, 64 << 10));
                                         for (size_t i = 0; i < pedaco.size(); ++i)
                                             pedaco[i] = corpo[(offset + i) % corpo.size()];
                                         if (!sink.write(pedaco.data(), pedaco.size())) return false;
                                         enviados_ += pedaco.size();
                                         return true;
                                     });
        };
        Servidor().Post(".*", handler);
        Servidor().Put(".*", handler);
        Servidor().Delete(".*", handler);
        Inicia();
    }
    ~TWebService() { Para(); }
    std::string Url() const {
        return std::string(tipo_ == TTipo::Http ? "http" : "https") + "://127.0.0.1:" + std::to_string(Porta());
    }
    // The answer's status and bytes, sent with that content type.
    void Responde(int status, std::string corpo, std::string tipo = "application/json") {
        std::lock_guard<std::mutex> lock(mutex_);
        status_ = status;
        corpo_ = std::move(corpo);
        conteudo_ = std::move(tipo);
    }
    // An answer of TAMANHO bytes: CORPO repeated.
    void RespondeLonga(int status, std::string corpo, size_t tamanho) {
        Responde(status, std::move(corpo));
        std::lock_guard<std::mutex> lock(mutex_);
        tamanho_ = tamanho;
    }
    // The bytes of long answers the clients took.
    size_t Enviados() const { return enviados_; }
    // A redirection to DESTINO with that status.
    void Redireciona(int status, std::string destino) {
        std::lock_guard<std::mutex> lock(mutex_);
        status_ = status;
        corpo_.clear();
        destino_ = std::move(destino);
    }
    // Answers in chunks and ends the connection after the first.
    void CortaResposta() {
        std::lock_guard<std::mutex> lock(mutex_);
        cortado_ = true;
    }
    // What happens on the service's side while it holds each call, before
    // it answers.
    void AntesDeResponder(std::function<void()> antes) {
        std::lock_guard<std::mutex> lock(mutex_);
        antes_ = std::move(antes);
    }
    std::vector<TRecebido> Recebidos() {
        std::lock_guard<std::mutex> lock(mutex_);
        return recebidos_;
    }

private:
    static std::unique_ptr<httplib::Server> NovoServidor(TTipo tipo) {
        const auto& c = TCertificados::Get();
        if (tipo == TTipo::Http) return std::make_unique<httplib::Server>();
        if (tipo == TTipo::Https) return std::make_unique<httplib::SSLServer>(c.certificado.c_str(), c.chave.c_str());
        return std::make_unique<httplib::SSLServer>(c.certificadoEstranho.c_str(), c.chaveEstranha.c_str());
    }

    TTipo tipo_;
    std::mutex mutex_;
    std::vector<TRecebido> recebidos_;
    int status_ = 200;
    std::string corpo_ = R"({"status":"OK","message":"Registro integrado"})";
    std::string conteudo_ = "application/json";
    std::string destino_;
    bool cortado_ = false;
    std::function<void()> antes_;
    size_t tamanho_ = 0;
    std::atomic<size_t> enviados_{0};
};

// The most memory the process has held since it was made, beyond what it
// held then (the kernel's peak is set back to the present use).
struct TPicoMemoria {
    TPicoMemoria() {
        std::ofstream("/proc/self/clear_refs") << "5";
        inicio = Kb("VmRSS:");
    }
    long Crescimento() const { return (Kb("VmHWM:") - inicio) << 10; }
    static long Kb(const std::string& campo) {
        std::ifstream status("/proc/self/status");
        for (std::string linha; std::getline(status, linha);)
            if (linha.rfind(campo, 0) == 0) return std::stol(linha.substr(campo.size()));
        return 0;
    }
    long inicio;
};

// A port of 127.0.0.1 held bound, with nothing listening, while this
// lives: connecting is refused. A port only found free and let go could be
// taken meanwhile by a server of a test running beside, which would then
// get the call meant to be refused.
class TPortaFechada {
public:
    TPortaFechada() {
        s_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(s_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        getsockname(s_, reinterpret_cast<sockaddr*>(&a), &n);
        port_ = ntohs(a.sin_port);
    }
    virtual ~TPortaFechada() { close(s_); }
    TPortaFechada(const TPortaFechada&) = delete;
    TPortaFechada& operator=(const TPortaFechada&) = delete;
    int Porta() const { return port_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

protected:
    int s_ = -1;
    int port_ = 0;
};

// A server that takes connections and never answers.
class TServidorMudo : public TPortaFechada {
public:
    TServidorMudo() { listen(s_, 4); }
};

// A server that answers each call with a PDF that never ends, written from
// one buffer (its own memory stays flat), counting the bytes that went out.
class TServidorSemFim : public TServidorMudo {
public:
    TServidorSemFim() : linha_([this] { Serve(); }) {}
    ~TServidorSemFim() {
        parar_ = true;
        shutdown(s_, SHUT_RDWR);
        linha_.join();
    }
    size_t Enviados() const { return enviados_; }

private:
    void Serve() {
        static const std::string bloco(65536, 'x');
        const std::string cabeca =
            "HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nConnection: close\r\n\r\n%PDF-1.4\n";
        while (!parar_) {
            const int c = accept(s_, nullptr, nullptr);
            if (c < 0) return;
            char pedido[4096];
            bool segue = recv(c, pedido, sizeof pedido, 0) > 0 && send(c, cabeca.data(), cabeca.size(), MSG_NOSIGNAL) > 0;
            while (segue && !parar_) {
                const ssize_t n = send(c, bloco.data(), bloco.size(), MSG_NOSIGNAL);
                segue = n > 0;
                if (segue) enviados_ += size_t(n);
            }
            close(c);
        }
    }
    std::atomic<bool> parar_{false};
    std::atomic<size_t> enviados_{0};
    std::thread linha_;
};

}  // namespace testsupport

namespace productstest {

// A web service on loopback that the integration API's URL points at.
class TApiLocal : public testsupport::TWebService {
public:
    explicit TApiLocal(TTipo tipo = TTipo::Http) : TWebService(tipo) { productstest::Url(TWebService::Url()); }
};

}  // namespace productstest
