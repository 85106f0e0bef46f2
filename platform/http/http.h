#pragma once
// HTTP requests over libcurl: those with a body as the integration client
// sends them (HTTP/1.1, basic authentication sent with the first request),
// and the download of a document at an address. The server's certificate
// and host name are always verified over HTTPS.

#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace http {

struct TRequest {
    std::string Method = "POST";  // POST, PUT or DELETE: each sends the body
    std::string Url;
    std::string Body;
    std::vector<std::string> Headers;  // "Name: value" lines
    std::string UserName, Password;    // basic authentication when a user is given
    // A file of trusted authorities in place of the system's; empty keeps the system's.
    std::string CaFile;
    long ConnectTimeoutSeconds = 10;
    long TimeoutSeconds = 60;
};

struct TResponse {
    long StatusCode = 0;
    // The answer as text in UTF-8: decoded by the charset its content type
    // declares, and as Latin-1 when it declares none and its bytes are not
    // UTF-8, so that whoever parses, stores or shows it gets valid text.
    std::string Body;
    std::string ContentType;
    // Where a redirection status points; empty for any other answer.
    std::string RedirectUrl;
};

// What a redirection answer means to the user: its status, where it
// points, and that requests with a body do not follow redirections.
std::string RefusedRedirect(const TResponse& response);

// BYTES as UTF-8 text by the content type's charset (see TResponse::Body).
std::string DecodeBody(const std::string& bytes, const std::string& contentType);

// The transport failed: no answer came (refused, unreachable, timed out,
// certificate not trusted, answer cut short), told in the user's words. A
// refused connection reads as "Falha de rede #10061" followed by the reason:
// the callers read the socket error number at characters 16 to 20.
class EHttpTransport : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// Sends the request and returns whatever status the server answered with,
// error statuses included; EHttpTransport when there was no answer.
TResponse Send(const TRequest& request);

struct TDownload {
    std::string Url;  // http or https; redirections are followed within those two
    std::string CaFile;
    long ConnectTimeoutSeconds = 10;
    long TimeoutSeconds = 60;
    size_t MaxBytes = 0;  // the most the body may hold
};

// The body at the address. EHttpTransport when there was no answer, when
// the answer was no success (its status is told), or when the body would
// pass MaxBytes (it is then never held whole).
std::string Get(const TDownload& download);

}  // namespace http
