// The page's side of host/web/web_download.h: a file offered as a download, from bytes in the
// wasm memory. Linked with --js-library.
mergeInto(LibraryManager.library, {
  ropefall_offer_download: function(name, bytes, length) {
    var blob = new Blob([HEAPU8.slice(bytes, bytes + length)], {type: 'application/octet-stream'});
    var url = URL.createObjectURL(blob);
    var link = document.createElement('a');
    link.href = url;
    link.download = UTF8ToString(name);
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
  },
});
