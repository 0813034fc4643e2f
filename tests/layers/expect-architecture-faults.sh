#!/usr/bin/env bash
# The page check on a small tree whose pages are wrong once in each way: it must fail and name each
# fault, and nothing the pages say right (or a service call, thread start or lock in a comment, a
# string or a parameter).
. "$(dirname "$0")/checkfixture.sh"
expect_failure python3 "$1/scripts/check-architecture.py" "$2"
expect() { grep -qxF "$1" <<<"$out" || fail "not found: $1"; }
expect 'docs/ARCHITECTURE.md: "Who uses whom" row 3 says high uses low; src/CMakeLists.txt has high USES mid'
expect 'docs/ARCHITECTURE.md: "Services" says Greeting is provided by src/mid/asks.cpp; src/ provides it in src/high/assembly.cpp'
expect 'docs/ARCHITECTURE.md: "Services" names Gone, which src/ neither asks for nor provides'
expect 'docs/ARCHITECTURE.md: "Services" says Missing is declared in src/low/nowhere.h, which does not declare it'
expect 'src/: Farewell is asked for in mid and provided nowhere'
expect 'docs/ARCHITECTURE.md: "Services" has no row for Unlisted'
expect 'src/low/worker.cpp:10: a thread started in Worker::start, which "Thread starts" of docs/ARCHITECTURE.md does not name'
expect 'docs/ARCHITECTURE.md: "Thread starts" names Gone::run in src/low/worker.cpp, which starts no thread there'
expect 'src/low/worker.h:13: the lock Worker::unnamedMutex is not named under "Locks" of docs/ARCHITECTURE.md'
expect 'docs/ARCHITECTURE.md: "Locks" names Worker::oldMutex in src/low/worker.h, which declares no such lock'
grep -qE 'row [12] |Welcome|Ghost' <<<"$out" && fail "a row the code agrees with was refused"
grep -qE 'Worker::run|Loader|[^n]namedMutex|classMutex|shared|commentedMutex|Worker::take' <<<"$out" \
  && fail "a thread or lock the page names, or one in a comment, string or parameter, was refused"
# Every spelling of a lock and of a thread start is found: an initial value in braces or
# parentheses, two in one statement, one made on the heap; a start on a pool of one's own or
# through a pointer, a made QThread, a system thread. A pointer, a pool and a timer are none.
grep -qE 'makeThread|bracedMutex|tickets|OfPair|Worker::table|pointedSemaphore|m_pool|m_timer|borrowed' <<<"$out" \
  && fail "a spelling of a thread start or a lock was missed, or a pointer, pool or timer taken for one"
[ "$(grep -cE 'thread|lock' <<<"$out")" -eq 4 ] || fail "more threads or locks were refused than the four faults"
# The README's service addresses are settings the code reads: one no code spells, or only a
# comment does, is named; one spelled whole, by its fixed part or by its group is not, nor one
# outside the list.
expect 'README.md: "Service addresses" names the setting NobodyService/BaseUrl, which nothing in src/ or platform/ reads'
expect 'README.md: "Service addresses" names the setting Shadow/BaseUrl, which nothing in src/ or platform/ reads'
grep -qE 'GreetingService|Site/BaseUrl|Support/|AnotherService' <<<"$out" && fail "a setting the code reads was refused"
echo "PASS"
