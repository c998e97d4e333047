/*
 * Lays down the whole database layout in one SQL script. Most tables hang off a users row through
 * user_id, and mail_items reaches it through mails, so a deleted account takes its mail gifts
 * along in two steps. The two wechat tables stand apart: they have no user_id and outlive any
 * account. SQLite carries out the cascades only on a connection with foreign key enforcement
 * switched on, so the connection that deletes accounts or mails must have it.
 */
#include "server/Schema.h"

namespace server {

// Running it again is harmless, since IF NOT EXISTS skips what is there; for the same reason a
// column added to a statement below does not reach a table that already exists. The keys carry
// rules: signins and week_boxes refuse a second row for the same player and day or week, sessions
// holds one row per player, and challenges includes the week, so a new week starts new rows beside
// the old ones. The same unique_id may occur under two values of reg_type, but not twice under
// one. The CHECK on items makes a write that would leave a negative count fail.
void CreateSchema(Database& db) {
    // Everything that hangs off an account goes with it (ON DELETE CASCADE).
    db.Exec(R"sql(
CREATE TABLE IF NOT EXISTS users (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    reg_type INTEGER NOT NULL,
    unique_id TEXT NOT NULL,
    usr_name TEXT NOT NULL,
    avatar TEXT NOT NULL,
    platform TEXT NOT NULL DEFAULT '',
    health INTEGER NOT NULL,
    health_time INTEGER,
    coin INTEGER NOT NULL,
    diamond INTEGER NOT NULL,
    created_at INTEGER NOT NULL,
    login_time INTEGER NOT NULL,
    login_num INTEGER NOT NULL DEFAULT 0,
    real_name TEXT,
    id_card_masked TEXT,
    birth_date TEXT,
    UNIQUE (reg_type, unique_id)
);
CREATE TABLE IF NOT EXISTS tokens (
    token_hash TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS tokens_by_user ON tokens(user_id);
CREATE TABLE IF NOT EXISTS items (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    item_key TEXT NOT NULL,
    count INTEGER NOT NULL CHECK (count >= 0),
    PRIMARY KEY (user_id, item_key)
);
CREATE TABLE IF NOT EXISTS levels (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    level_id INTEGER NOT NULL,
    high_score INTEGER NOT NULL,
    stars INTEGER NOT NULL,
    PRIMARY KEY (user_id, level_id)
);
CREATE TABLE IF NOT EXISTS challenges (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    week INTEGER NOT NULL,
    level_id INTEGER NOT NULL,
    high_score INTEGER NOT NULL,
    stars INTEGER NOT NULL,
    stars_time INTEGER NOT NULL,
    PRIMARY KEY (user_id, week, level_id)
);
CREATE TABLE IF NOT EXISTS island_claims (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    big_id INTEGER NOT NULL,
    claimed_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, big_id)
);
CREATE TABLE IF NOT EXISTS sessions (
    user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
    level_id INTEGER NOT NULL,
    game_id INTEGER NOT NULL,
    started_at INTEGER NOT NULL,
    won INTEGER NOT NULL DEFAULT 0,
    losses INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS signins (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    day INTEGER NOT NULL,
    PRIMARY KEY (user_id, day)
);
CREATE TABLE IF NOT EXISTS week_boxes (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    week INTEGER NOT NULL,
    PRIMARY KEY (user_id, week)
);
CREATE TABLE IF NOT EXISTS daily_counts (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    day INTEGER NOT NULL,
    counter TEXT NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY (user_id, day, counter)
);
CREATE TABLE IF NOT EXISTS mails (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    sys_id INTEGER NOT NULL DEFAULT 0,
    title TEXT NOT NULL,
    content TEXT NOT NULL,
    image_url TEXT NOT NULL DEFAULT '',
    created_at INTEGER NOT NULL,
    state INTEGER NOT NULL DEFAULT 0,
    receive_state INTEGER NOT NULL DEFAULT 0,
    read_time INTEGER NOT NULL DEFAULT 0,
    health INTEGER NOT NULL DEFAULT 0,
    coin INTEGER NOT NULL DEFAULT 0,
    diamond INTEGER NOT NULL DEFAULT 0,
    tiaozhanquan INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS mails_by_user ON mails(user_id, created_at DESC, id DESC);
CREATE TABLE IF NOT EXISTS mail_items (
    mail_id INTEGER NOT NULL REFERENCES mails(id) ON DELETE CASCADE,
    item_id INTEGER NOT NULL,
    number INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS mail_items_by_mail ON mail_items(mail_id);
CREATE TABLE IF NOT EXISTS orders (
    pay_sn TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    goods_id TEXT NOT NULL,
    amount TEXT NOT NULL,
    diamonds INTEGER NOT NULL,
    state TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    paid_at INTEGER
);
CREATE TABLE IF NOT EXISTS wechat_access (
    token_hash TEXT PRIMARY KEY,
    code TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS wechat_refresh (
    token_hash TEXT PRIMARY KEY,
    code TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
)sql");
}

}  // namespace server
