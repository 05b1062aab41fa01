<?xml version="1.0"?>
<!-- The element xsl:element makes carries only the namespace its own name
     needs, none of those declared around the instruction; the literal yyy
     inside it keeps the default namespace declared for it. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:template match="/">
  <out><xsl:element name="foo" namespace="http://abc.com/" xmlns="http://test.com/"><yyy/></xsl:element></out>
</xsl:template>
</xsl:stylesheet>
