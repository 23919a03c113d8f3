#pragma once
// Work that would hold up the server's one loop (Argon2id, a record file's lock) done on a thread
// of its own, the coroutine resumed on the loop afterwards; what the work throws is thrown there.
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <exception>
#include <functional>

namespace ks::web {

inline boost::asio::awaitable<void> runOffLoop(boost::asio::thread_pool& pool, boost::asio::any_io_executor loop,
                                               std::function<void()> work) {
  namespace asio = boost::asio;
  co_await asio::async_initiate<const asio::use_awaitable_t<>&, void(std::exception_ptr)>(
      [&pool, loop](auto handler, std::function<void()> job) {
        asio::post(pool, [loop, handler = std::move(handler), job = std::move(job)]() mutable {
          std::exception_ptr thrown;
          try {
            job();
          } catch (...) {
            thrown = std::current_exception();
          }
          asio::post(loop, [handler = std::move(handler), thrown]() mutable { std::move(handler)(thrown); });
        });
      },
      asio::use_awaitable, std::move(work));
}

}  // namespace ks::web
