#pragma once
// A throwaway self-signed certificate made at test time, for TLS servers in
// tests. Its PEM file can serve as the client's CA bundle.

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

namespace engine::test {

class TestCertificate {
public:
    // altNames in OpenSSL's form: "DNS:localhost,IP:127.0.0.1".
    TestCertificate(const std::string& altNames, const std::string& pemPath);

    X509* Certificate() const { return certificate_.get(); }
    EVP_PKEY* Key() const { return key_.get(); }
    const std::string& PemPath() const { return pemPath_; }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
    std::unique_ptr<X509, decltype(&X509_free)> certificate_;
    std::string pemPath_;
};

}  // namespace engine::test
