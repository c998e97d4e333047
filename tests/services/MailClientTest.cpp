// The mail client against a scripted SMTP server on loopback, and its outbox.

#include "platform/services/MailClient.h"
#include "tests/services/MailTestSupport.h"
#include "tests/services/ScriptedSmtpServer.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/services/TestCertificate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

using test::PumpUntilDone;
using test::ScriptedSmtpServer;
using test::SmtpScript;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The same address is login user, sender and recipient in these tests, so the session and the
// headers are all compared with this one text.
const char* const kMailbox = "feedback@example.com";
const char* const kPassword = "ABCDEFGHIJKLMNOP";

MailMessage Feedback(std::string subject, std::string body) {
    return {kMailbox, kMailbox, std::move(subject), std::move(body)};
}

// rfind with position 0 only tests the start of the command, so "AUTH" matches "AUTH" plus its
// arguments but not a command that has the word further on. The comparison is case-sensitive.
bool SawVerb(const test::SmtpSession& session, const std::string& verb) {
    for (const std::string& command : session.commands) {
        if (command.rfind(verb, 0) == 0) return true;
    }
    return false;
}

class SmtpTest : public ::testing::Test {
protected:
    SmtpTest() : certificate_("DNS:localhost,IP:127.0.0.1", dir_.File("smtp.pem")) {}

    // The server must already be running, since its port is read here. With trustServer false
    // everything but the CA bundle stays the same, so a failure then comes from the certificate
    // and not from the login data.
    MailConfig ConfigFor(const ScriptedSmtpServer& server, bool trustServer = true) const {
        MailConfig config;
        config.host = "127.0.0.1";
        config.port = server.Port();
        config.user = kMailbox;
        config.password = kPassword;
        if (trustServer) config.caBundlePath = certificate_.PemPath();
        config.timeoutSeconds = 10;
        return config;
    }

    // The script holds a pointer to certificate_, so it must not outlive the fixture. The password
    // is the one the server accepts; passing another than kPassword makes the login fail, because
    // ConfigFor sends kPassword.
    SmtpScript Script(bool offerStartTls = true, std::string password = kPassword) const {
        return {&certificate_, offerStartTls, kMailbox, std::move(password)};
    }

    // Members are built in this order and destroyed in reverse: the folder has to come before the
    // certificate that writes into it, and is removed after it.
    test::TempDir dir_;
    test::TestCertificate certificate_;
    test::QuietLog log_;
};

TEST_F(SmtpTest, SendsOverStartTlsWithLoginAndUtf8Content) {
    ScriptedSmtpServer server(Script());
    MailClient client(ConfigFor(server));
    int calls = 0;
    const std::string subject = "游戏建议  发件人:1234";
    // SMTP ends a mail with a line holding a single dot, so a line that starts with a dot checks
    // that the body arrives with nothing cut or doubled.
    const std::string body = "第一行\n. a line starting with a dot\n";
    auto op = client.Send(Feedback(subject, body), [&](const MailOperation&) { ++calls; });
    // Send only starts the work. The operation completes through pumping, so it can't be done yet
    // here.
    EXPECT_FALSE(op->IsDone());
    ASSERT_TRUE(PumpUntilDone(client, op));

    ASSERT_TRUE(op->Succeeded()) << op->Error();
    EXPECT_EQ(calls, 1);
    const test::SmtpSession session = server.Session();
    EXPECT_TRUE(session.tlsStarted);
    EXPECT_FALSE(session.commandBeforeTlsAfterEhlo);
    EXPECT_EQ(session.authUser, kMailbox);
    EXPECT_EQ(session.authPassword, kPassword);
    // The envelope puts the address in angle brackets, while the To header checked below has it
    // bare.
    EXPECT_EQ(session.mailFrom, "<feedback@example.com>");
    EXPECT_THAT(session.recipients, ElementsAre("<feedback@example.com>"));
    ASSERT_EQ(session.mails.size(), 1u);
    const std::string& mail = session.mails[0];
    EXPECT_EQ(test::DecodeEncodedWords(test::HeaderValue(mail, "Subject")), subject);
    EXPECT_EQ(test::DecodedBody(mail), body);
    EXPECT_EQ(test::HeaderValue(mail, "To"), kMailbox);
}

TEST_F(SmtpTest, LineBreaksInTheSubjectCannotInjectHeadersOrRecipients) {
    ScriptedSmtpServer server(Script());
    MailClient client(ConfigFor(server));
    // Copied as it is, this subject would add a Bcc header, then end the header section with its
    // blank line and turn the rest into the body. The checks below cover each of these:
    // recipients, header lines and body.
    auto op = client.Send(Feedback("bug\r\nBcc: victim@example.org\r\n\r\nforged body", "text"));
    ASSERT_TRUE(PumpUntilDone(client, op));

    ASSERT_TRUE(op->Succeeded()) << op->Error();
    const test::SmtpSession session = server.Session();
    EXPECT_THAT(session.recipients, ElementsAre("<feedback@example.com>"));
    ASSERT_EQ(session.mails.size(), 1u);
    for (const std::string& line : test::HeaderLines(session.mails[0])) {
        EXPECT_THAT(line, ::testing::Not(StartsWith("Bcc")));
    }
    EXPECT_EQ(test::DecodedBody(session.mails[0]), "text");
}

// Nothing, least of all the password, may be said before TLS is up.
TEST_F(SmtpTest, WithoutStartTlsNothingIsSent) {
    ScriptedSmtpServer server(Script(/*offerStartTls=*/false));
    MailClient client(ConfigFor(server));
    auto op = client.Send(Feedback("s", "b"));
    ASSERT_TRUE(PumpUntilDone(client, op));

    EXPECT_FALSE(op->Succeeded());
    EXPECT_FALSE(op->Error().empty());
    const test::SmtpSession session = server.Session();
    // One connection shows that the client did reach the server, so the missing AUTH and MAIL come
    // from its own decision to stop and not from a failed connect.
    EXPECT_EQ(session.connections, 1);
    EXPECT_FALSE(SawVerb(session, "AUTH"));
    EXPECT_FALSE(SawVerb(session, "MAIL"));
    EXPECT_THAT(session.mails, IsEmpty());
}

// The server offers STARTTLS and would accept the login; only the CA bundle is left out. No AUTH
// command in the session means the password was never sent.
TEST_F(SmtpTest, UntrustedCertificateStopsBeforeLogin) {
    ScriptedSmtpServer server(Script());
    MailClient client(ConfigFor(server, /*trustServer=*/false));
    auto op = client.Send(Feedback("s", "b"));
    ASSERT_TRUE(PumpUntilDone(client, op));

    EXPECT_FALSE(op->Succeeded());
    EXPECT_FALSE(SawVerb(server.Session(), "AUTH"));
    EXPECT_THAT(server.Session().mails, IsEmpty());
}

TEST_F(SmtpTest, RefusedLoginFails) {
    // The server expects a password other than the one ConfigFor sends, so TLS succeeds and the
    // failure happens at the login.
    ScriptedSmtpServer server(Script(true, "ANOTHERPASSWORD"));
    MailClient client(ConfigFor(server));
    auto op = client.Send(Feedback("s", "b"));
    ASSERT_TRUE(PumpUntilDone(client, op));

    EXPECT_FALSE(op->Succeeded());
    EXPECT_FALSE(op->Error().empty());
    EXPECT_THAT(server.Session().mails, IsEmpty());
}

TEST_F(SmtpTest, UnreachableServerFails) {
    MailConfig config;
    config.host = "127.0.0.1";
    // Nothing listens on this port, so the connection attempt itself fails. The operation must
    // still finish with an error rather than stay pending.
    config.port = test::UnusedLoopbackPort();
    MailClient client(config);
    auto op = client.Send(Feedback("s", "b"));
    ASSERT_TRUE(PumpUntilDone(client, op));
    EXPECT_FALSE(op->Succeeded());
}

TEST_F(SmtpTest, InvalidAddressesAreRefusedWithoutConnecting) {
    ScriptedSmtpServer server(Script());
    MailClient client(ConfigFor(server));
    bool called = false;
    // The line break in the first address would end its SMTP command early and start a second
    // RCPT. The address has to be refused as a whole, before a connection is opened.
    auto op = client.Send({"feedback@example.com\r\nRCPT TO:<victim@example.org>", kMailbox, "s", "b"},
                          [&](const MailOperation&) { called = true; });
    // Even a refusal that needs no network is reported at the pump, so a caller's callback does
    // not run inside Send. One Pump is enough here because there is nothing to wait for.
    EXPECT_FALSE(op->IsDone());
    client.Pump();

    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Succeeded());
    EXPECT_TRUE(called);
    EXPECT_EQ(server.Session().connections, 0);
}

TEST(MailOutboxTest, EachMailBecomesAnEmlFileAtThePump) {
    test::TempDir dir;
    MailConfig config;
    // With an outbox folder and no host set, mails are written to files instead of being sent. The
    // folder is not created by the test, so the client has to do it.
    config.outboxDir = (dir.Path() / "outbox").string();
    MailClient client(config);

    auto first = client.Send(Feedback("建议  发件人:1", "one"));
    auto second = client.Send(Feedback("建议  发件人:2", "two"));
    EXPECT_FALSE(first->IsDone());
    // Still no folder after two Sends: all file work is left to Pump, which then handles both
    // mails in one call.
    EXPECT_FALSE(std::filesystem::exists(config.outboxDir));
    client.Pump();

    ASSERT_TRUE(first->Succeeded()) << first->Error();
    ASSERT_TRUE(second->Succeeded()) << second->Error();
    std::vector<std::string> bodies;
    for (const auto& entry : std::filesystem::directory_iterator(config.outboxDir)) {
        EXPECT_EQ(entry.path().extension(), ".eml");
        const std::string mail = test::ReadWholeFile(entry.path());
        EXPECT_EQ(test::HeaderValue(mail, "From"), kMailbox);
        bodies.push_back(test::DecodedBody(mail));
    }
    // Directory order is unspecified, so the bodies are compared in any order. Finding both also
    // shows that two mails written in the same pump get different file names.
    EXPECT_THAT(bodies, ::testing::UnorderedElementsAre("one", "two"));
}

TEST(MailOutboxTest, UnwritableOutboxFailsCleanly) {
    test::TempDir dir;
    const std::string blocker = dir.File("file");
    std::ofstream(blocker) << "not a folder";
    MailConfig config;
    // The parent of this path is a regular file, so the folder can't be created whatever rights
    // the test runs with.
    config.outboxDir = blocker + "/outbox";
    MailClient client(config);
    test::QuietLog quiet;

    auto op = client.Send(Feedback("s", "b"));
    client.Pump();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Succeeded());
}

}  // namespace
}  // namespace engine
