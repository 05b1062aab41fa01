<?xml version="1.0"?>
<!-- A copied element with a prefix, under a result element with a default
     namespace, declares its own prefix and no empty default namespace: that
     is written only on an element whose own name is in no namespace, as the
     copied b. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:template match="/">
  <e xmlns="http://literalURI"><xsl:copy-of select="doc/*"/></e>
</xsl:template>
</xsl:stylesheet>
