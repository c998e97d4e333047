/*
 * Routes each HTTP request to a game rule, a WeChat answer, a payment page, a level lookup or a
 * picture, and builds the reply. Game routes parse the form, then run their rule in a transaction,
 * first on a pooled reading connection if the route allows it and otherwise on the writer's
 * connection through the write queue. Work posted to that queue outlives the request, so it
 * carries copies of what it needs. The constructor checks the tables and fills the route maps
 * before the HTTP server exists, and shutdown goes in the order HTTP, writer, checkpointer.
 */
#include "server/GameServer.h"

#include "server/Accounts.h"
#include "server/Checkpointer.h"
#include "server/HttpServer.h"
#include "server/Orders.h"
#include "server/PaymentPage.h"
#include "server/Reply.h"
#include "server/Schema.h"
#include "server/Seeder.h"
#include "server/ServerLog.h"
#include "server/WeChatStub.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>

namespace server {

namespace {

constexpr const char* kJsonType = "application/json; charset=utf-8";
constexpr const char* kHtmlType = "text/html; charset=utf-8";
constexpr const char* kBusy = "服务器繁忙,请稍后再试";

HttpReply JsonReply(int status, const Json& body) {
    // Invalid UTF-8 can only come from stored free text; it is replaced
    // rather than failing the reply.
    return {status, kJsonType, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)};
}

// Refusals and failures use code 0 and an invalid login uses -1, both under HTTP status 200. The
// success envelope with code 1 is built in Answer.
HttpReply EnvelopeReply(int code, const std::string& message) {
    return JsonReply(200, Json{{"code", code}, {"msg", message}});
}

HttpReply BusyReply() { return EnvelopeReply(0, kBusy); }

// WeChat routes report errors as errcode and errmsg, not in the code and msg envelope of the game
// routes.
HttpReply WeChatFailure() { return JsonReply(200, Json{{"errcode", -1}, {"errmsg", "system error"}}); }

// Status 500 tells a failed payment write apart from an unknown order, which the confirm route
// answers with 404.
HttpReply PaymentFailure() { return {500, kHtmlType, PaymentPage::Result(std::nullopt, false)}; }

std::int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Only the props listed by GameProps need a price; system items are not checked. The throw leaves
// the constructor, so a server with an unpriced prop does not come up.
void CheckPropPrices(const GameTables& tables, const Offers& offers) {
    for (const Prop& prop : tables.GameProps()) {
        if (offers.FindPropPrice(prop.id) == nullptr) {
            throw TableError("Common_PropTable: prop " + std::to_string(prop.id) + " has no server price");
        }
    }
}

// Picture names only: no folders, no hidden files.
bool IsPlainFileName(const std::string& name) {
    // Refusing a leading dot also rules out the names . and .., while the character list below
    // leaves out both kinds of slash and the colon.
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

const char* PictureType(const std::string& name) {
    // The comparison is case-sensitive: a.png gets a type, but a.PNG gives nullptr, which
    // ServePicture answers with 404.
    const std::string ext = std::filesystem::path(name).extension().string();
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    return nullptr;
}

bool IsTooLarge(const HttpRequest& request) {
    std::string type = request.Header("Content-Type");
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool urlEncoded = type.rfind("application/x-www-form-urlencoded", 0) == 0;
    // The limits themselves are still accepted: a URL-encoded body of 8192 bytes passes and one of
    // 8193 does not. Other types may reach 65536 bytes.
    return request.body.size() > (urlEncoded ? kMaxFormBodyBytes : kMaxBodyBytes);
}

}  // namespace

GameServer::GameServer(ServerOptions options)
    : options_(std::move(options)),
      tables_(GameTables::Load(options_.assetsDir)),
      offers_(StandardOffers()),
      db_(options_.dbPath, Database::Role::Writer),
      brickLevels_(options_.assetsDir),
      readers_(options_.dbPath),
      writer_(db_) {
    // The prices are checked before CreateSchema, so a table mismatch stops the start before the
    // schema step touches the database.
    CheckPropPrices(tables_, offers_);
    CreateSchema(db_);
    AddRoutes();
    checkpointer_ = std::make_unique<Checkpointer>(options_.dbPath, options_.checkpointInterval);
    HttpOptions http;
    http.threads = options_.workerThreads;
    http.requestTimeout = options_.requestTimeout;
    http.idleTimeout = options_.idleTimeout;
    // This only creates the HTTP server; Start begins serving. The handler owns the request for
    // the length of Handle, so work that runs later must not keep a reference to it. It also holds
    // this, which stays valid because the class cannot be copied and the destructor calls Stop
    // first.
    http_ = std::make_unique<HttpServer>(http, [this](HttpRequest request, HttpResponder respond) {
        Handle(request, std::move(respond));
    });
}

GameServer::~GameServer() { Stop(); }

std::int64_t GameServer::Now() const { return options_.clock ? options_.clock() : SystemNow(); }

std::string GameServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void GameServer::Seed(const nlohmann::json& seed) {
    // Seeding goes through the write queue because db_ is the writer's connection and must not be
    // used beside a running batch.
    writer_.Run([&] { Seeder::Apply(db_, tables_, options_.settings, seed, Now()); });
}

HttpReply GameServer::Answer(const Route& route, const FormFields& form, const std::string& token, Database& db,
                             Transaction::Kind kind) {
    // The time is taken once here, so the whole rule sees a single moment. A read that falls back
    // to the writer calls Answer again and gets a fresh context and time. The user id stays 0 on
    // routes that need no login.
    RequestContext context{db, tables_, options_.settings, offers_, form, Now(), 0, BaseUrl()};
    try {
        // The transaction lives inside the try block, so when a rule throws, its scope ends
        // without Commit before a handler below builds the reply.
        Transaction transaction(db, kind);
        if (route.needsLogin) {
            const std::optional<std::int64_t> userId = Accounts::FindByToken(db, token);
            if (!userId) throw LoginInvalid();
            context.userId = *userId;
        }
        if (route.printed) {
            std::string data = route.printed(context);
            transaction.Commit();
            // A printed rule returns finished JSON text that is pasted in unchecked, so it must be
            // exactly one complete value: [1,2] becomes {"code":1,"msg":"","data":[1,2]}.
            return {200, kJsonType, R"({"code":1,"msg":"","data":)" + data + "}"};
        }
        Json data = route.rule(context);
        transaction.Commit();
        Json envelope = {{"code", 1}, {"msg", ""}};
        // A rule that returns null has no data to send, and the data key is then left out instead
        // of being sent as null.
        if (!data.is_null()) envelope["data"] = std::move(data);
        return JsonReply(200, envelope);
    } catch (const Refusal& refusal) {
        return EnvelopeReply(0, refusal.what());
    } catch (const LoginInvalid& invalid) {
        return EnvelopeReply(-1, invalid.what());
    } catch (const WriteOnReader&) {
        // Rethrown so that AnswerOnReader can hand the request to the writer. Ending up in the
        // general handler below would answer busy instead.
        throw;
    } catch (const std::exception& e) {
        Log::Error("{} failed: {}", route.path, e.what());
        return BusyReply();
    }
}

std::optional<HttpReply> GameServer::AnswerOnReader(const Route& route, const FormFields& form,
                                                    const std::string& token) {
    try {
        const ReaderPool::Lease reader = readers_.Acquire();
        return Answer(route, form, token, *reader, Transaction::Kind::Read);
    } catch (const WriteOnReader&) {
        // Nothing has been sent at this point, so the caller can safely run the whole rule again
        // on the writer. Refusals and invalid logins do not come here, because Answer has already
        // made them into final replies.
        return std::nullopt;
    }
}

void GameServer::AnswerGameRoute(const Route& route, const HttpRequest& request, HttpResponder respond) {
    // A body over the limit or one that cannot be parsed is a refusal, not
    // an HTTP error: the client would take a status as a lost connection.
    if (IsTooLarge(request)) return respond(EnvelopeReply(0, "请求内容过长"));
    std::optional<FormFields> form = FormFields::FromRequest(request);
    if (!form) return respond(EnvelopeReply(0, kBadParameter));
    std::string token = request.Header("Auth");
    if (route.access == Access::ReadFirst) {
        if (std::optional<HttpReply> reply = AnswerOnReader(route, *form, token)) return respond(std::move(*reply));
    }
    // The form and token are moved into the work only now, after the reading attempt has finished
    // with them. The route can be held by reference because gameRoutes_ is filled in the
    // constructor and not changed afterwards.
    Write([this, &route, form = std::move(*form),
           token = std::move(token)] { return Answer(route, form, token, db_, Transaction::Kind::Write); },
          BusyReply, std::move(respond));
}

void GameServer::Write(std::function<HttpReply()> work, std::function<HttpReply()> failed, HttpResponder respond) {
    writer_.Post({std::move(work), std::move(failed), std::move(respond)});
}

void GameServer::Handle(const HttpRequest& request, HttpResponder respond) {
    // Game routes are found by path alone, so a wrong method gets 405. Plain routes are keyed by
    // method and path together, so a wrong method there finds no entry and usually ends in the 404
    // below.
    const auto game = gameRoutes_.find(request.path);
    if (game != gameRoutes_.end()) {
        if (request.method != "POST") return respond(JsonReply(405, Json{{"code", 0}, {"msg", "请求方式错误"}}));
        return AnswerGameRoute(game->second, request, std::move(respond));
    }
    const auto plain = plainRoutes_.find({request.method, request.path});
    if (plain != plainRoutes_.end()) {
        if (IsTooLarge(request)) return respond(JsonReply(413, Json{{"code", 0}, {"msg", "请求内容过长"}}));
        return plain->second(request, std::move(respond));
    }
    if (request.method == "GET" && request.path.rfind("/static/", 0) == 0 && !options_.staticDir.empty()) {
        return ServePicture(request, std::move(respond));
    }
    respond(JsonReply(404, Json{{"code", 0}, {"msg", "接口不存在"}}));
}

void GameServer::AddRoutes() {
    RouteList routes;
    AddAccountRoutes(routes);
    AddLevelRoutes(routes);
    AddStoreRoutes(routes);
    AddItemRoutes(routes);
    AddSignInRoutes(routes);
    AddShareRoutes(routes);
    AddMailRoutes(routes);
    AddRankingRoutes(routes);
    for (Route& route : routes) {
        // The path is copied first because the route that holds it is moved away in the next
        // statement.
        const std::string path = route.path;
        gameRoutes_.emplace(path, std::move(route));
    }
    AddPlainRoutes();
}

void GameServer::AddWeChatRoute(const std::string& path, std::function<Json(const FormFields&)> answer) {
    plainRoutes_[{"GET", path}] = [this, answer](const HttpRequest& request, HttpResponder respond) {
        const FormFields query = FormFields::FromRequest(request).value_or(FormFields());
        // These GET requests also go to the writer, since their answers run on db_. The answer,
        // query and path are captured by value because the work runs after the handler has
        // returned.
        Write(
            [this, answer, query, path = request.path] {
                try {
                    Transaction transaction(db_);
                    const Json reply = answer(query);
                    transaction.Commit();
                    return JsonReply(200, reply);
                } catch (const std::exception& e) {
                    Log::Error("{} failed: {}", path, e.what());
                    return WeChatFailure();
                }
            },
            WeChatFailure, std::move(respond));
    };
}

void GameServer::AddPlainRoutes() {
    // WeChat web API stand-in (GET with a query).
    AddWeChatRoute("/sns/oauth2/access_token",
                   [this](const FormFields& q) { return WeChatStub::AccessToken(db_, options_.settings, q, Now()); });
    AddWeChatRoute("/sns/oauth2/refresh_token",
                   [this](const FormFields& q) { return WeChatStub::RefreshToken(db_, options_.settings, q, Now()); });
    AddWeChatRoute("/sns/userinfo", [this](const FormFields& q) { return WeChatStub::UserInfo(db_, q); });

    plainRoutes_[{"POST", "/api/get_level"}] = [this](const HttpRequest& request, HttpResponder respond) {
        const FormFields form = FormFields::FromRequest(request).value_or(FormFields());
        respond(JsonReply(200, brickLevels_.Reply(form.Text("id"))));
    };

    // The page's two reads: the order page, and the page after cancelling,
    // which changes nothing (the order stays unpaid, as a player who walks
    // away leaves it).
    const auto pageRoute = [this](std::string (*render)(const std::optional<Order>&)) {
        // The returned handler outlives this call, so it copies the render pointer and the server
        // pointer instead of referring to pageRoute's own variables.
        return [this, render](const HttpRequest& request, HttpResponder respond) {
            const std::string paySn = FormFields::FromRequest(request).value_or(FormFields()).Text("sn").value_or("");
            std::optional<Order> order;
            try {
                // The lease ends with the try block, before the page is rendered. If the lookup
                // throws, order stays empty and the player gets the same 404 page as for an
                // unknown number.
                const ReaderPool::Lease reader = readers_.Acquire();
                order = Orders::Find(*reader, paySn);
            } catch (const std::exception& e) {
                Log::Error("payment page failed: {}", e.what());
            }
            respond({order ? 200 : 404, kHtmlType, render(order)});
        };
    };
    plainRoutes_[{"GET", "/app/pay/page"}] = pageRoute(&PaymentPage::Render);
    plainRoutes_[{"POST", "/app/pay/cancel"}] = pageRoute(&PaymentPage::Cancelled);
    plainRoutes_[{"POST", "/app/pay/confirm"}] = [this](const HttpRequest& request, HttpResponder respond) {
        const std::string paySn = FormFields::FromRequest(request).value_or(FormFields()).Text("sn").value_or("");
        Write(
            [this, paySn]() -> HttpReply {
                try {
                    Transaction transaction(db_);
                    const bool credited = Orders::MarkPaid(db_, paySn, Now(), options_.settings.heartInterval);
                    // The order is read back inside the same transaction, so the result page shows
                    // it as MarkPaid left it.
                    const std::optional<Order> order = Orders::Find(db_, paySn);
                    transaction.Commit();
                    return {order ? 200 : 404, kHtmlType, PaymentPage::Result(order, credited)};
                } catch (const std::exception& e) {
                    Log::Error("payment failed: {}", e.what());
                    return PaymentFailure();
                }
            },
            PaymentFailure, std::move(respond));
    };
}

void GameServer::ServePicture(const HttpRequest& request, HttpResponder respond) const {
    const std::string name = request.path.substr(std::string("/static/").size());
    const char* type = PictureType(name);
    // The name is checked before the file is opened. A bad name, an unsupported extension and a
    // missing file all give the same 404.
    if (!IsPlainFileName(name) || type == nullptr) return respond({404, kJsonType, R"({"code":0,"msg":"接口不存在"})"});
    std::ifstream in(options_.staticDir / name, std::ios::binary);
    if (!in) return respond({404, kJsonType, R"({"code":0,"msg":"接口不存在"})"});
    std::ostringstream bytes;
    bytes << in.rdbuf();
    respond({200, type, bytes.str()});
}

int GameServer::Start(int port) {
    port_ = http_->Start(port);
    return port_;
}

void GameServer::Stop() {
    // HTTP stops first so that no new writes arrive while the writer finishes its queue; the
    // checkpointer stops last, after the final write.
    if (http_) http_->Stop();
    writer_.Stop();
    if (checkpointer_) checkpointer_->Stop();
}

}  // namespace server
