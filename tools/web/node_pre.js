// The headless build under node: SDL's locale query reads navigator.languages,
// which node 20 lacks; the system's locale stands in, as on the desktop.
if (typeof navigator === "undefined") {
  var slLocale = (process.env.LC_ALL || process.env.LC_MESSAGES || process.env.LANG || "").split(/[.@]/)[0];
  globalThis.navigator = { languages: slLocale && slLocale !== "C" && slLocale !== "POSIX" ? [slLocale.replace("_", "-")] : [], userAgent: "node" };
}
